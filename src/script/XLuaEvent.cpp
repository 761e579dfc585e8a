// XLuaEvent — the one-function-per-name registry.
#include "script/XLuaEvent.h"

#include <stdexcept>

#include "base/Log.h"

namespace KSFramework {

// Keeps one Lua function per event name in a static map: registering fills it, and firing looks
// the name up and calls what it finds.
void XLuaEvent::AddEvent(const std::string& _event, const lua::Function& _callback) {
    if (_callback.empty())
        throw std::invalid_argument("XLuaEvent.AddEvent(\"" + _event + "\"): the callback is nil; pass a function");
    _callbacks.insert_or_assign(_event, _callback);
}

void XLuaEvent::DelEvent(const std::string& _event) { _callbacks.erase(_event); }

void XLuaEvent::Clear() { _callbacks.clear(); }

void XLuaEvent::CallEvent(const std::string& _event, const std::vector<lua::Value>& args) {
    // Using find and not operator[] keeps an unknown name from gaining an empty entry in the map.
    const auto found = _callbacks.find(_event);
    if (found == _callbacks.end()) {
        Log::Warning("XLuaEvent.CallEvent not found: {0}", _event);
        return;
    }
    // A copy: the callback may replace or remove its own registration.
    const lua::Function callback = found->second;
    callback.call(args);
}

}  // namespace KSFramework
