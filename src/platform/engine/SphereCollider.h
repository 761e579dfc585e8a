// SphereCollider — a sphere collision shape in its object's local space.
// Plain data: the headless engine does no physics.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

#include <memory>

namespace engine {

class SphereCollider : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<SphereCollider>(*this); }

    Vector3 center;
    float radius = 0.5f;
};

}  // namespace engine
