// PoolInfo — a descriptive record of one pool of scene objects: its name,
// the template it instantiates, its initial size and whether it may grow.
// Nothing in the host reads it; game data may carry it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace KSFramework {

struct PoolInfo {
    std::string poolName;
    engine::Ref<engine::SceneObject> prefab;
    std::int32_t poolSize = 0;
    bool fixedSize = false;
};

}  // namespace KSFramework
