// StageCamera — what the stage is seen through: the screen it fills and the
// mapping between screen pixels and stage points (design units), by the
// root's content scale.
#pragma once

#include "platform/engine/Vector2.h"

namespace ui {

class StageCamera {
public:
    StageCamera() = delete;

    static int screenWidth();
    static int screenHeight();
    static engine::Vector2 screenToStage(engine::Vector2 screen);
    static engine::Vector2 stageToScreen(engine::Vector2 stage);
};

}  // namespace ui
