// ObjectPoolManager — the component on the boot object that owns every
// named pool of scene objects and the hidden root object "ObjectPool" under
// which idle instances wait.
//
// The game bootstrap component adds it when the game starts; a restart
// destroys the root object (with every idle instance) and then this
// component, and the next game start adds a fresh one with no pools.  Pools
// are made by the stepped CreatePool from a template loaded through ResMgr,
// and are only ever replaced by a new pool of the same name.  Its log lines
// go to the engine console directly.  Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "pools/GameObjectPool.h"

namespace lua {
class Env;
}

namespace KSFramework {

class ObjectPoolManager : public engine::Component {
public:
    // The pool manager's state in the client world.
    struct State {
        // The newest manager, set by its creation step.
        engine::Ref<ObjectPoolManager> Instance;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The transform of the child object "ObjectPool", made again whenever
    // it is missing or destroyed.
    engine::Transform& PoolRootObject();

    // A stepped routine (start it on a component): runs ResMgr::LoadPrefab
    // of `prefabName` to its end, then builds the pool from the template
    // cached under that name lower-cased, registers it under `poolName`
    // (replacing any pool of that name, whose idle instances stay under the
    // root) and yields it as a std::shared_ptr<GameObjectPool>.  An asset
    // that is no template, a missing template with `initSize` above 0, and
    // a manager destroyed while the template loads end the routine with an
    // error.
    engine::Routine CreatePool(std::string poolName, std::int32_t initSize, std::string prefabName);
    // The pool of that name, or null.
    std::shared_ptr<GameObjectPool> GetPool(const std::string& poolName) const;
    bool IsExistPool(const std::string& poolName) const;
    // An instance from the named pool, activated.  An unknown name is
    // logged as an error and gives null; a dead instance gives null with a
    // warning.
    engine::SceneObject* Get(const std::string& poolName);
    // Returns `go` to the named pool; an unknown name is only a warning.
    void Release(const std::string& poolName, engine::SceneObject* go);

    // Publishes the pool classes: KSFramework.ObjectPoolManager,
    // GameObjectPool, ObjectPool (of any script value) and PoolInfo.
    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;

private:
    static engine::Routine createPool(engine::Ref<ObjectPoolManager> self, std::string poolName,
                                      std::int32_t initSize, std::string prefabName);

    engine::Ref<engine::Transform> m_PoolRootObject;
    std::unordered_map<std::string, std::shared_ptr<GameObjectPool>> m_GameObjectPools;
};

}  // namespace KSFramework
