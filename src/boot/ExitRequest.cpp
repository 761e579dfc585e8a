// ExitRequest — the exit status a script asked for, and os.exit.
#include "boot/ExitRequest.h"

#include <lua.hpp>

#include <cstdlib>

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"

namespace KSFramework {
namespace {

// The requested status lives in the client's world, so each client has its own and it outlasts a
// script restart. The script function turns its argument into a status and passes it to Request,
// which stores it and asks the engine to quit; Requested reads it back.
struct State {
    std::optional<int> code;
};

// os.exit([code [, close]]).  No C++ object is alive when it raises.
int osExit(lua_State* L) {
    int code = EXIT_SUCCESS;
    if (lua_isboolean(L, 1)) {
        code = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
    } else if (!lua_isnoneornil(L, 1)) {
        int isInteger = 0;
        // Accepts 3, 3.0 and the string "3", but 3.5 is an argument error.
        const lua_Integer number = lua_tointegerx(L, 1, &isInteger);
        if (!isInteger) return luaL_argerror(L, 1, "boolean or integer expected");
        code = static_cast<int>(number);
    }
    bool failed = false;
    try {
        ExitRequest::Request(code);
    } catch (...) {
        failed = true;
    }
    // Raised only after the catch block has ended, because a Lua error may jump out of the
    // function without finishing the handler.
    if (failed) return luaL_error(L, "os.exit: no client runs on this thread");
    return 0;
}

}  // namespace

std::optional<int> ExitRequest::Requested() {
    const State* state = base::World::current().find<State>();
    return state ? state->code : std::nullopt;
}

void ExitRequest::Request(int code) {
    base::World::current().get<State>().code = code;
    if (engine::Engine* engine = engine::Engine::currentOrNull()) engine->requestQuit();
}

void ExitRequest::RegisterGlue(lua::Env& env) {
    lua_State* L = env.state();
    lua_getglobal(L, "os");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, &osExit);
        lua_setfield(L, -2, "exit");
    }
    lua_pop(L, 1);
}

}  // namespace KSFramework
