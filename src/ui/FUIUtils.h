// FUIUtils — UI helpers for scripts: a Lua class for a package item (an
// extension whose "Extend" gives the component its peer), font swaps, an
// in-memory console of the newest log lines, and quitting.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/Console.h"
#include "base/World.h"
#include "platform/lua/Env.h"
#include "platform/lua/Table.h"

namespace KSFramework {

class FUIUtils {
public:
    FUIUtils() = delete;

    static void RegisterGlue(lua::Env& env);

    // The log console of the client world.  Its lines arrive on whichever
    // thread wrote them (the socket worker logs too), while the main thread
    // reads them.
    struct State {
        State() = default;
        // Ends the subscriptions first: no line arrives while the rest goes.
        ~State();
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        int logMaxCount = 100;
        // Console lines, newest first.
        std::shared_ptr<std::vector<std::string>> linkList = std::make_shared<std::vector<std::string>>();
        // Guards linkList and its lines.
        std::mutex consoleMutex;
        // StartLogConsole's subscriptions to the process console.
        std::vector<std::size_t> subscriptions;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Objects of the package item `url` are made as `baseType` (a toolkit
    // component class table: UI.Component, UI.Button, UI.Label,
    // UI.ProgressBar, UI.Slider or UI.ComboBox), passed with the URL to
    // `table`'s "Extend", whose first result, a table, becomes the peer.
    // Throws std::invalid_argument for any other class.
    static void SetExtension(const std::string& url, const lua::Table& baseType, const lua::Table& table);
    static void ReplaceFont(const std::string& oldname, const std::string& newname);
    // One more subscription of HandleLog to the console on every call, for
    // the life of the client world: it takes the lines of the world's own
    // threads and of threads that run no world (workers).
    static void StartLogConsole();
    // Records the line in the console of the world this thread runs.
    static void HandleLog(const std::string& logString, const std::string& stackTrace, base::Severity type);
    static std::vector<std::string> GetConsole();
    static void QuitGame();
};

}  // namespace KSFramework
