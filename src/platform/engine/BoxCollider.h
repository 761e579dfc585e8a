// BoxCollider — an axis-aligned box collision shape in its object's local
// space.  Plain data: the headless engine does no physics.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

#include <memory>

namespace engine {

class BoxCollider : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<BoxCollider>(*this); }

    Vector3 center;
    Vector3 size = Vector3::one();
};

}  // namespace engine
