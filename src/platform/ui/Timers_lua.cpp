// Timers_lua — UI.Timers.
#include "platform/ui/Timers.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {

// Lets Lua scripts add, remove and test timers; this binding leaves out stepping, clearing and
// counting.
void registerTimersGlue(lua::Env& env) {
    lua::Class<Timers>(env, "UI.Timers")
        .staticMethod("Add", &Timers::add)
        .staticMethod("Remove", &Timers::remove)
        .staticMethod("Exists", &Timers::exists);
}

}  // namespace ui
