// FUIController — the one window class of the game: its content comes from
// a UI package, its behaviour from a Lua class.  The controller builds the
// script instance ("UI/<package>/<uiName>"'s "New"), exposes the content's
// "_"-named children in it, and turns the window's hooks into calls of
// fixed function names on the instance and its base-class table "_super".
//
// Scripts create controllers (through their window manager); host code
// never does.  Without a "_super" table the hooks look only in the instance
// table.  A package or resource that cannot be created leaves the window
// empty, with an error line naming both.  Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lua/Env.h"
#include "platform/lua/Table.h"
#include "platform/lua/Value.h"
#include "platform/ui/Window.h"

namespace KSFramework {

class FUIController : public ui::Window {
public:
    static constexpr const char* onInit = "OnInit";
    static constexpr const char* onOpen = "OnOpen";
    static constexpr const char* onClose = "OnClose";
    static constexpr const char* doOpenAnim = "DoOpenAnim";
    static constexpr const char* doCloseAnim = "DoCloseAnim";
    static constexpr const char* onDispose = "OnDispose";

    static void RegisterGlue(lua::Env& env);

    // The constructor scripts call: the controller is owned before "New"
    // sees it.  Script errors in "New" propagate.
    static std::shared_ptr<FUIController> Create(bool isFullScreen, const std::string& pkgName,
                                                 const std::string& uiName, std::vector<lua::Value> args);

    lua::Table _table;
    lua::Table _superTable;
    std::string _pkgName;
    std::string _uiName;
    bool _isFullScreen = false;
    std::shared_ptr<std::vector<lua::Value>> _lastOnOpenArgs = std::make_shared<std::vector<lua::Value>>();
    int _uiType = 0;
    std::optional<std::string> _key;
    engine::Ref<ui::Object> _bgUI;

    int uiType() const noexcept { return _uiType; }
    // Also the window's sorting order.
    void setUiType(int value);

    // The instance table, then `args`; nothing while there is no instance.
    void SetArgs(const std::vector<lua::Value>& args);
    void Dispose() override;
    // One hook to Lua: a distinct base function, then (with callBase) the
    // instance's own.
    void callFunc(bool callBase, const std::string& funcName, const std::vector<lua::Value>& args);

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void DoShowAnimation() override;
    void DoHideAnimation() override;

private:
    bool hasTable() const { return _table.valid(); }
    std::vector<lua::Value> instanceOnly() const { return {lua::Value(_table)}; }
};

}  // namespace KSFramework
