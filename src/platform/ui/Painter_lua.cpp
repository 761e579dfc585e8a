// Painter_lua — UI.Painter: the stage drawn as PNG bytes.
#include "platform/ui/Painter.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace ui {
namespace {

base::Bytes renderStage() { return Painter::renderPng(Stage::instance().root()); }

}  // namespace

void registerPainterGlue(lua::Env& env) {
    lua::Class<Painter>(env, "UI.Painter")
        .staticMethod("RenderPng", &Painter::renderPng)
        .staticMethod("RenderStagePng", &renderStage);
}

}  // namespace ui
