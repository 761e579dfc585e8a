// SkinnedMeshRenderer — the renderer of a mesh deformed by bones: the root
// bone it follows and whether it keeps animating off screen.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

#include <memory>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<SkinnedMeshRenderer>(*this); }

    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;
};

}  // namespace engine
