// GameObjectPool — one named pool of scene objects instantiated from one
// template.
//
// Idle instances wait under the pool root, parked out of view at world
// position (10000, 10000, 10000) with identity rotation and local scale 1;
// they keep their active flag until they are handed out, which activates
// them.  The most recently returned instance is handed out first, and an
// empty pool grows by one instance per request, without bound.  Instances
// handed out are not tracked: returning one twice parks it twice.  The pool
// keeps its template asset in use for as long as the pool lives.  Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace KSFramework {

class GameObjectPool {
public:
    // Where idle instances wait, in world space.
    static constexpr engine::Vector3 ParkingPosition{10000.0f, 10000.0f, 10000.0f};

    // Instantiates and parks `initCount` instances (none for 0 or less).  A
    // null or unloaded template throws std::runtime_error when the first
    // instance is made, here or in a later NextAvailableObject.
    GameObjectPool(std::string poolName, std::shared_ptr<engine::SceneTemplate> poolObjectPrefab,
                   std::int32_t initCount, engine::Transform& pool);

    const std::string& poolName() const noexcept { return _poolName; }
    std::int32_t poolSize() const noexcept { return _poolSize; }
    // Idle instances, dead ones included.
    std::size_t availableCount() const noexcept { return _availableObjStack.size(); }

    // The most recently parked instance, activated; a new one when none is
    // idle.  Null when the instance on top was destroyed meanwhile.
    engine::SceneObject* NextAvailableObject();
    // Parks `po` when `pool` is this pool's name (compared byte for byte);
    // otherwise logs "Trying to add object to incorrect pool <own name> " as
    // an error and leaves `po` alone.  A null or destroyed `po` throws
    // std::invalid_argument.
    void ReturnObjectToPool(const std::string& pool, engine::SceneObject* po);

private:
    engine::SceneObject* NewObjectInstance();
    // Pushes `go` and parks it under the pool root.  Throws std::logic_error
    // once the root is destroyed.
    void AddObjectToPool(engine::SceneObject& go);

    std::int32_t _poolSize;
    std::string _poolName;
    engine::Ref<engine::Transform> _poolRoot;
    std::shared_ptr<engine::SceneTemplate> _poolObjectPrefab;
    std::vector<engine::Ref<engine::SceneObject>> _availableObjStack;
};

}  // namespace KSFramework
