// StageCamera — the root's screen and scale factor.
#include "platform/ui/StageCamera.h"

#include "platform/ui/Stage.h"

namespace ui {

// Answers from the current stage's root, so each of these calls makes a stage if there is none,
// and converts points by the root's scale factor.
int StageCamera::screenWidth() { return Stage::instance().root().screenWidth(); }
int StageCamera::screenHeight() { return Stage::instance().root().screenHeight(); }

engine::Vector2 StageCamera::screenToStage(engine::Vector2 screen) {
    // At a scale factor of 2, pixel (300, 100) is stage point (150, 50).
    return screen * (1 / Stage::instance().root().scaleFactor());
}

engine::Vector2 StageCamera::stageToScreen(engine::Vector2 stage) { return stage * Stage::instance().root().scaleFactor(); }

}  // namespace ui
