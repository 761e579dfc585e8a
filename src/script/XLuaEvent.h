// XLuaEvent — named script events: scripts register one Lua function per
// event name, and host code that learns of something outside any Lua call
// (an SDK callback, a notification, a push token) fires the event by name.
//
// The functions belong to the running script generation (base::World): they
// go when it ends, with the environment they came from; Clear drops them at
// any time.  Main thread only: sources on other threads move to it before
// they fire.
#pragma once

#include <string>
#include <vector>

#include "platform/lua/Function.h"
#include "platform/lua/Value.h"

namespace lua {
class Env;
}

namespace KSFramework {

class XLuaEvent {
public:
    XLuaEvent() = delete;

    // Registers `_callback` under the name, replacing an earlier one: there
    // is never more than one function per name.  A nil callback throws
    // std::invalid_argument.
    static void AddEvent(const std::string& _event, const lua::Function& _callback);
    // Removes the name; an unknown name is left alone.
    static void DelEvent(const std::string& _event);
    static void Clear();
    // Calls the registered function with the arguments (its results are
    // dropped), or logs the warning "XLuaEvent.CallEvent not found: " + the
    // name and calls nothing.  A Lua error propagates as lua::Error.
    static void CallEvent(const std::string& _event, const std::vector<lua::Value>& args);

    // Publishes the class as KSFramework.XLuaEvent.
    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
