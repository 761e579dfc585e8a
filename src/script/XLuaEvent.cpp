// XLuaEvent — the one-function-per-name registry.
#include "script/XLuaEvent.h"

#include <stdexcept>
#include <unordered_map>

#include "base/Log.h"
#include "base/World.h"

namespace KSFramework {
namespace {

// Keeps at most one Lua function per event name in the current world and calls it by name. The map
// is marked per-generation, so its handles go before their Lua environment closes, and events must
// be added again after a restart.
struct ScriptState {
    static constexpr bool perGeneration = true;
    std::unordered_map<std::string, lua::Function> callbacks;
};

std::unordered_map<std::string, lua::Function>& callbacks() {
    return base::World::current().get<ScriptState>().callbacks;
}

}  // namespace

void XLuaEvent::AddEvent(const std::string& _event, const lua::Function& _callback) {
    if (_callback.empty())
        throw std::invalid_argument("XLuaEvent.AddEvent(\"" + _event + "\"): the callback is nil; pass a function");
    // Adding a name twice leaves only the later function.
    callbacks().insert_or_assign(_event, _callback);
}

void XLuaEvent::DelEvent(const std::string& _event) { callbacks().erase(_event); }

void XLuaEvent::Clear() { callbacks().clear(); }

void XLuaEvent::CallEvent(const std::string& _event, const std::vector<lua::Value>& args) {
    const auto& registered = callbacks();
    const auto found = registered.find(_event);
    if (found == registered.end()) {
        Log::Warning("XLuaEvent.CallEvent not found: {0}", _event);
        return;
    }
    // A copy: the callback may replace or remove its own registration.
    const lua::Function callback = found->second;
    // Nothing is caught here, so a caller outside any script call needs a guard, as LuaModule's
    // advertising-identifier handler has.
    callback.call(args);
}

}  // namespace KSFramework
