// ObjectPoolManager_lua — the script names of the pool classes.  Scripts get
// pools from the manager (CreatePool, GetPool) rather than building them, so
// GameObjectPool has no constructor here; ObjectPool holds any script value.
#include "pools/ObjectPoolManager.h"

#include "platform/engine/Object.h"
#include "platform/lua/Class.h"
#include "platform/lua/Value.h"
#include "pools/ObjectPool.h"
#include "pools/PoolInfo.h"

namespace KSFramework {
namespace {

using ScriptPool = ObjectPool<lua::Value>;

engine::Ref<ObjectPoolManager> instance() { return ObjectPoolManager::state().Instance; }
void setInstance(engine::Ref<ObjectPoolManager> manager) { ObjectPoolManager::state().Instance = std::move(manager); }

}  // namespace

void ObjectPoolManager::RegisterGlue(lua::Env& env) {
    lua::Class<ObjectPoolManager>(env, "KSFramework.ObjectPoolManager")
        .staticProperty("Instance", &instance, &setInstance)
        .property("PoolRootObject", +[](ObjectPoolManager& manager) { return &manager.PoolRootObject(); })
        .method("CreatePool", &ObjectPoolManager::CreatePool)
        .method("GetPool", &ObjectPoolManager::GetPool)
        .method("IsExistPool", &ObjectPoolManager::IsExistPool)
        .method("Get", &ObjectPoolManager::Get)
        .method("Release", &ObjectPoolManager::Release);
    lua::Class<GameObjectPool>(env, "KSFramework.GameObjectPool")
        .property("poolName", &GameObjectPool::poolName)
        .property("poolSize", &GameObjectPool::poolSize)
        .method("NextAvailableObject", &GameObjectPool::NextAvailableObject)
        .method("ReturnObjectToPool", &GameObjectPool::ReturnObjectToPool);
    lua::Class<ScriptPool>(env, "KSFramework.ObjectPool")
        .constructor<ScriptPool::Action, ScriptPool::Action>()
        .method("Get", &ScriptPool::Get)
        .method("Release", &ScriptPool::Release)
        .property("countAll", &ScriptPool::countAll, &ScriptPool::setCountAll)
        .property("countActive", &ScriptPool::countActive)
        .property("countInactive", &ScriptPool::countInactive);
    lua::Class<PoolInfo>(env, "KSFramework.PoolInfo")
        .constructor<>()
        .field("poolName", &PoolInfo::poolName)
        .field("prefab", &PoolInfo::prefab)
        .field("poolSize", &PoolInfo::poolSize)
        .field("fixedSize", &PoolInfo::fixedSize);
}

}  // namespace KSFramework
