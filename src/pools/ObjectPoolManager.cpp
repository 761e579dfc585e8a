// ObjectPoolManager — the pool root, pool creation and the by-name access.
#include "pools/ObjectPoolManager.h"

#include <stdexcept>
#include <utility>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneTemplate.h"
#include "resources/ResMgr.h"

namespace KSFramework {

void ObjectPoolManager::awake() { state().Instance = this; }

engine::Transform& ObjectPoolManager::PoolRootObject() {
    // Each pool keeps its own handle to the root it was built with. A root made again here serves
    // pools created afterwards; older pools throw when they next park an object.
    if (engine::Transform* root = m_PoolRootObject.get()) return *root;
    engine::SceneObject* owner = sceneObject();
    if (!owner) throw std::logic_error("ObjectPoolManager.PoolRootObject: this manager is destroyed");
    engine::SceneObject* root = engine().createObject("ObjectPool", owner);
    root->transform().setLocalScale(engine::Vector3::one());
    root->transform().setLocalPosition(engine::Vector3::zero());
    m_PoolRootObject = &root->transform();
    return root->transform();
}

// Goes through a static coroutine because a member coroutine would keep a bare this pointer across
// its suspensions. The strings are passed by value so that the coroutine frame owns them.
engine::Routine ObjectPoolManager::CreatePool(std::string poolName, std::int32_t initSize, std::string prefabName) {
    return createPool(this, std::move(poolName), initSize, std::move(prefabName));
}

// The routine may run on another component, and its body runs only once it
// is started: it reaches the manager through a handle that reads null once
// the manager is destroyed.
engine::Routine ObjectPoolManager::createPool(engine::Ref<ObjectPoolManager> self, std::string poolName,
                                              std::int32_t initSize, std::string prefabName) {
    co_await ResMgr::Current().LoadPrefab(prefabName);
    // The manager may have gone during the wait above, so this test must come before self is used.
    if (!self)
        throw std::logic_error("CreatePool(\"" + poolName + "\"): the pool manager was destroyed before \"" +
                               prefabName + "\" had loaded");

    std::shared_ptr<engine::SceneTemplate> prefab = ResMgr::Current().GetPrefabTemplate(prefabName);
    // Tells an asset of the wrong kind from one that is absent. An absent template passes with
    // initSize 0 and gives an empty pool, which throws at its first request.
    if (!prefab && ResMgr::Current().GetPrefab(prefabName))
        throw std::runtime_error("CreatePool(\"" + poolName + "\"): the asset cached under \"" + prefabName +
                                 "\" is not a scene-object template");
    auto pool = std::make_shared<GameObjectPool>(poolName, std::move(prefab), initSize, self->PoolRootObject());
    // Reached only once the constructor has succeeded, so a failure leaves an existing pool of
    // that name in place.
    self->m_GameObjectPools.insert_or_assign(poolName, pool);
    co_yield pool;
}

std::shared_ptr<GameObjectPool> ObjectPoolManager::GetPool(const std::string& poolName) const {
    const auto found = m_GameObjectPools.find(poolName);
    return found == m_GameObjectPools.end() ? nullptr : found->second;
}

bool ObjectPoolManager::IsExistPool(const std::string& poolName) const { return m_GameObjectPools.contains(poolName); }

engine::SceneObject* ObjectPoolManager::Get(const std::string& poolName) {
    const std::shared_ptr<GameObjectPool> pool = GetPool(poolName);
    if (!pool) {
        base::Console::error("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    engine::SceneObject* taken = pool->NextAvailableObject();
    // An empty pool grows or throws, so null here means the popped handle was dead.
    if (!taken) base::Console::warning("No object available in pool. Consider setting fixedSize to false.: " + poolName);
    return taken;
}

void ObjectPoolManager::Release(const std::string& poolName, engine::SceneObject* go) {
    const std::shared_ptr<GameObjectPool> pool = GetPool(poolName);
    if (!pool) {
        base::Console::warning("No pool available with name: " + poolName);
        return;
    }
    pool->ReturnObjectToPool(poolName, go);
}

}  // namespace KSFramework
