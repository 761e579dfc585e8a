// StageDriver — the engine component that steps the UI stage once per
// frame; it lives on the scene object Stage::DriverObjectName.
#pragma once

#include "platform/engine/Component.h"

namespace ui {

class StageDriver : public engine::Component {
public:
    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<StageDriver>(*this); }

protected:
    void update() override;
};

}  // namespace ui
