// FUIUtils — UI helpers for scripts: a Lua class for a package item (an
// extension whose "Extend" gives the component its peer), font swaps, an
// in-memory console of the newest log lines, and quitting.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/Console.h"
#include "platform/lua/Env.h"
#include "platform/lua/Table.h"

namespace KSFramework {

class FUIUtils {
public:
    FUIUtils() = delete;

    static void RegisterGlue(lua::Env& env);

    static inline int logMaxCount = 100;
    // Console lines, newest first.
    static inline std::shared_ptr<std::vector<std::string>> linkList = std::make_shared<std::vector<std::string>>();

    // Objects of the package item `url` are made as `baseType` (a toolkit
    // component class table: UI.Component, UI.Button, UI.Label,
    // UI.ProgressBar, UI.Slider or UI.ComboBox), passed with the URL to
    // `table`'s "Extend", whose first result, a table, becomes the peer.
    // Throws std::invalid_argument for any other class.
    static void SetExtension(const std::string& url, const lua::Table& baseType, const lua::Table& table);
    static void ReplaceFont(const std::string& oldname, const std::string& newname);
    // One more subscription of HandleLog to the console on every call.
    static void StartLogConsole();
    static void HandleLog(const std::string& logString, const std::string& stackTrace, base::Severity type);
    static std::vector<std::string> GetConsole();
    static void QuitGame();
};

}  // namespace KSFramework
