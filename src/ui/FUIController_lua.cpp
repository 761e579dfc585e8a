// FUIController_lua — the window class's script names.
#include "ui/FUIController.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// Gives scripts the window class: constructing one from Lua runs FUIController::Create and wraps
// the result as an owned object. The other helpers here put member access into the form of plain
// functions that RegisterGlue can bind as properties and methods. They work directly on the
// controller's own state, so a value set from a script is what the C++ hooks see next.
lua::Owned<FUIController> create(bool isFullScreen, const std::string& pkgName, const std::string& uiName,
                                           std::vector<lua::Value> args) {
    return {FUIController::Create(isFullScreen, pkgName, uiName, std::move(args))};
}
int uiTypeOf(const FUIController& controller) { return controller.uiType(); }
std::optional<std::string> keyOf(const FUIController& controller) { return controller._key; }
void setKeyOf(FUIController& controller, std::optional<std::string> key) { controller._key = std::move(key); }
// The handle yields null once the background has been disposed.
ui::Object* bgUIOf(const FUIController& controller) { return controller._bgUI.get(); }
void setBgUIOf(FUIController& controller, ui::Object* background) { controller._bgUI = background; }
void setArgs(FUIController& controller, std::vector<lua::Value> args) { controller.SetArgs(args); }

}  // namespace

// Some members have two script names that differ in effect: writing uiType goes through setUiType
// and moves the sorting order too, whereas the plain field _uiType changes just the stored number.
void FUIController::RegisterGlue(lua::Env& env) {
    lua::Class<FUIController>(env, "KSFramework.FUIController")
        .base<ui::Window>()
        .constructor(&create)
        .method("SetArgs", &setArgs)
        .method("Dispose", &FUIController::Dispose)
        .property("uiType", &uiTypeOf, &FUIController::setUiType)
        .property("key", &keyOf, &setKeyOf)
        .property("BgUI", &bgUIOf, &setBgUIOf)
        .field("_pkgName", &FUIController::_pkgName)
        .field("_uiName", &FUIController::_uiName)
        .field("_isFullScreen", &FUIController::_isFullScreen)
        .field("_lastOnOpenArgs", &FUIController::_lastOnOpenArgs)
        .field("_uiType", &FUIController::_uiType)
        .field("_key", &FUIController::_key)
        .field("_bgUI", &FUIController::_bgUI);
}

}  // namespace KSFramework
