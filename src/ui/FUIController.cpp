// FUIController — the script instance and the hooks' dispatch.
#include "ui/FUIController.h"

#include <stdexcept>

#include "base/Log.h"
#include "script/LuaModule.h"
#include "platform/ui/Component.h"
#include "platform/ui/Package.h"

namespace KSFramework {
namespace {

// Runs a window whose behaviour lives in a Lua table. Create builds the table and picks up its
// _super link, SetArgs stores the list that opening passes on, and the window hooks go through
// callFunc, which chooses between base and instance functions. The hooks reach Lua through _table,
// so Create builds it before handing the window out and Dispose empties it last.
std::string lastSegment(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<FUIController> FUIController::Create(bool isFullScreen, const std::string& pkgName,
                                                     const std::string& uiName, std::vector<lua::Value> args) {
    auto controller = std::make_shared<FUIController>();
    controller->_pkgName = pkgName;
    // The last segment names the resource and the window, while the script path keeps the whole
    // name: "Common/Login" in package "Main" gives "Login" and "UI/Main/Common/Login".
    controller->_uiName = lastSegment(uiName);
    controller->_isFullScreen = isFullScreen;
    controller->setName(controller->_uiName);
    // "New" receives the bare controller pointer, so the names and the full-screen flag are set
    // before this call.
    controller->_table =
        LuaModule::Instance().CreateByNew("UI/" + pkgName + "/" + uiName, lua::Value(controller.get()));
    controller->SetArgs(args);
    if (controller->hasTable()) {
        const lua::Value super = controller->_table.get("_super");
        if (super.type() == lua::Value::Type::Table) controller->_superTable = super.asTable();
    }
    if (!controller->_superTable.valid()) Log::Error("Please use UIMgr create ui: {0}->{1}", pkgName, uiName);
    return controller;
}

void FUIController::setUiType(int value) {
    _uiType = value;
    setSortingOrder(value);
}

void FUIController::SetArgs(const std::vector<lua::Value>& args) {
    if (!hasTable()) return;
    auto list = std::make_shared<std::vector<lua::Value>>();
    list->reserve(args.size() + 1);
    list->push_back(lua::Value(_table));
    list->insert(list->end(), args.begin(), args.end());
    _lastOnOpenArgs = std::move(list);
}

void FUIController::callFunc(bool callBase, const std::string& funcName, const std::vector<lua::Value>& args) {
    const lua::Function base = _superTable.function(funcName);
    const lua::Function own = _table.function(funcName);
    // An inherited function is found through both tables as the same value; skipping it here keeps
    // it from running twice when callBase is true. With callBase false, only a base function that
    // differs from the instance's runs.
    if (base && (!own || !own.sameValue(base))) base.call(args);
    if (own && callBase) own.call(args);
}

void FUIController::OnInit() {
    if (!hasTable()) return;
    std::shared_ptr<ui::Object> content;
    try {
        content = ui::Package::createObject(_pkgName, _uiName);
    } catch (const std::invalid_argument& error) {
        Log::Error("window {0}->{1} stays empty: {2}", _pkgName, _uiName, error.what());
        return;
    }
    auto pane = std::dynamic_pointer_cast<ui::Component>(content);
    if (!pane) {
        Log::Error("window {0}->{1} stays empty: the resource is a {2}, not a component", _pkgName, _uiName,
                   content->kind());
        return;
    }
    setContentPane(pane);
    const std::size_t count = pane->numChildren();
    for (std::size_t i = 0; i < count; ++i) {
        ui::Object* child = pane->getChildAt(i);
        // Direct children only, under their full names, and before the script's OnInit so that it
        // can already use them.
        if (child->name().starts_with('_')) _table.set(child->name(), lua::Value(child));
    }
    callFunc(true, onInit, instanceOnly());
    if (_isFullScreen) MakeFullScreen();
}

void FUIController::OnShown() { callFunc(true, onOpen, *_lastOnOpenArgs); }

void FUIController::DoShowAnimation() {
    const lua::Function anim = _table.function(doOpenAnim);
    if (!anim) {
        OnShown();
        return;
    }
    // A copy, because a SetArgs made during the base OnOpen replaces the stored list; the
    // animation still gets the same arguments.
    const std::vector<lua::Value> args = *_lastOnOpenArgs;
    callFunc(false, onOpen, args);
    anim.call(args);
}

void FUIController::DoHideAnimation() {
    const lua::Function anim = _table.function(doCloseAnim);
    if (!anim) {
        HideImmediately();
        return;
    }
    // This branch does not hide the window itself; that is left to the script's animation.
    callFunc(false, onClose, instanceOnly());
    anim.call(instanceOnly());
}

void FUIController::OnHide() {
    if (ui::Object* background = _bgUI.get()) background->removeFromParent();
    if (hasTable()) callFunc(true, onClose, instanceOnly());
}

void FUIController::Dispose() {
    if (isDisposed()) return;
    // Holds the controller until the end, even if the script's OnDispose drops the last other
    // reference.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    if (hasTable()) callFunc(true, onDispose, instanceOnly());
    if (ui::Object* background = _bgUI.get()) background->dispose();
    _key.reset();
    _bgUI = nullptr;
    ui::Window::Dispose();
    if (hasTable()) _table.dispose();
    _table = lua::Table();
}

}  // namespace KSFramework
