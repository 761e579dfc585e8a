// GameObjectPool — instantiating, parking and handing out pooled objects.
#include "pools/GameObjectPool.h"

#include <stdexcept>
#include <utility>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"

namespace KSFramework {

// Makes scene objects from a template and moves them between a stack of idle ones and the callers.
// Filling the pool, growing it and taking an object back all go through AddObjectToPool, which
// parks the object and then pushes it. The stack holds handles, so an object destroyed while idle
// still takes up an entry.
GameObjectPool::GameObjectPool(std::string poolName, std::shared_ptr<engine::SceneTemplate> poolObjectPrefab,
                               std::int32_t initCount, engine::Transform& pool)
    : _poolSize(initCount),
      _poolName(std::move(poolName)),
      _poolRoot(&pool),
      _poolObjectPrefab(std::move(poolObjectPrefab)) {
    for (std::int32_t made = 0; made < _poolSize; ++made) AddObjectToPool(*NewObjectInstance());
}

engine::SceneObject* GameObjectPool::NewObjectInstance() {
    const engine::SceneObject* original = _poolObjectPrefab ? _poolObjectPrefab->root() : nullptr;
    if (!original)
        throw std::runtime_error("pool \"" + _poolName + "\" has no template to instantiate: " +
                                 (_poolObjectPrefab ? "its template asset was unloaded"
                                                    : "no template was loaded under its name"));
    return engine::Engine::current().instantiate(*original);
}

void GameObjectPool::AddObjectToPool(engine::SceneObject& go) {
    engine::Transform* root = _poolRoot.get();
    if (!root) throw std::logic_error("pool \"" + _poolName + "\": its root object is destroyed");
    // The parent is set before the placement because the local scale below is relative to it.
    go.setParent(&root->sceneObject(), false);
    engine::Transform& placement = go.transform();
    placement.setRotation(engine::Quaternion::identity());
    placement.setPosition(ParkingPosition);
    placement.setLocalScale(engine::Vector3::one());
    // Pushed only once it is in place, so a failed move leaves the stack as it was.
    _availableObjStack.emplace_back(&go);
}

engine::SceneObject* GameObjectPool::NextAvailableObject() {
    // A new instance is parked and pushed like a returned one, then popped at once below.
    // _poolSize keeps its initial value however far the pool grows.
    if (_availableObjStack.empty()) AddObjectToPool(*NewObjectInstance());
    engine::SceneObject* next = _availableObjStack.back().get();
    _availableObjStack.pop_back();
    // A dead entry has already been popped here, so the next call moves on to the one beneath it.
    if (next) next->setActive(true);
    return next;
}

void GameObjectPool::ReturnObjectToPool(const std::string& pool, engine::SceneObject* po) {
    // Checked before the pool name, so a dead object throws even when the name is wrong too.
    if (!po || po->destroyed())
        throw std::invalid_argument("pool \"" + _poolName + "\": cannot take back a null or destroyed scene object");
    if (pool != _poolName) {
        base::Console::error("Trying to add object to incorrect pool " + _poolName + " ");
        return;
    }
    AddObjectToPool(*po);
}

}  // namespace KSFramework
