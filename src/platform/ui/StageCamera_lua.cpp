// StageCamera_lua — UI.StageCamera.
#include "platform/ui/StageCamera.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Gives Lua scripts the screen size and the two point conversions, with adapters that take x and y
// as separate numbers and build the vector StageCamera expects.
engine::Vector2 screenToStage(float x, float y) { return StageCamera::screenToStage({x, y}); }
engine::Vector2 stageToScreen(float x, float y) { return StageCamera::stageToScreen({x, y}); }

}  // namespace

void registerStageCameraGlue(lua::Env& env) {
    // Every entry is static, as StageCamera's constructor is deleted.
    lua::Class<StageCamera>(env, "UI.StageCamera")
        .staticProperty("screenWidth", &StageCamera::screenWidth)
        .staticProperty("screenHeight", &StageCamera::screenHeight)
        .staticMethod("ScreenToStage", &screenToStage)
        .staticMethod("StageToScreen", &stageToScreen);
}

}  // namespace ui
