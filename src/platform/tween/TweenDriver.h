// TweenDriver — the engine component that steps the tween manager once per
// frame with the frame's delta; it lives on TweenManager::DriverObjectName.
#pragma once

#include "platform/engine/Component.h"

namespace tween {

class TweenDriver : public engine::Component {
public:
    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<TweenDriver>(*this); }

protected:
    void update() override;
};

}  // namespace tween
