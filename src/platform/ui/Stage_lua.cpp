// Stage_lua — UI.Stage, UI.Root and UI.ScreenMatchMode.
#include "platform/ui/Stage.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Gives Lua scripts the stage, its root and the screen match modes. Reading the root's Instance
// goes through Stage::instance, so it makes a stage when none exists; HasInstance tests for one
// without making it.
Root* rootOf() { return &Stage::instance().root(); }
float scaleFactorOf(const Root& root) { return root.scaleFactor(); }
// The root takes a shared pointer while the binding passes a reference, so the window supplies its
// own; shared_from_this throws std::bad_weak_ptr if no shared pointer owns the window.
void showWindow(Root& root, Window& window) { root.showWindow(std::static_pointer_cast<Window>(window.shared_from_this())); }

}  // namespace

void registerStageGlue(lua::Env& env) {
    lua::Enum<ScreenMatchMode>(env, "UI.ScreenMatchMode")
        .value("MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight)
        .value("MatchWidth", ScreenMatchMode::MatchWidth)
        .value("MatchHeight", ScreenMatchMode::MatchHeight);
    lua::Class<Root>(env, "UI.Root")
        .base<Component>()
        .staticProperty("Instance", &rootOf)
        .staticMethod("SetContentScaleFactor", &Root::setContentScaleFactor)
        .property("scaleFactor", &scaleFactorOf)
        .method("ShowWindow", &showWindow)
        .method("HideWindowImmediately", &Root::hideWindowImmediately);
    // The per-frame update is not offered here; StageDriver calls it.
    lua::Class<Stage>(env, "UI.Stage")
        .staticMethod("Instantiate", &Stage::instantiate)
        .staticMethod("Dispose", &Stage::dispose)
        .staticMethod("HasInstance", &Stage::hasInstance)
        .staticProperty("Restarting", &Stage::restarting, &Stage::setRestarting);
}

}  // namespace ui
