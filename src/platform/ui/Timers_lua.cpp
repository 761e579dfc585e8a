// Timers_lua — UI.Timers.
#include "ui/Timers.h"

#include "lua/Class.h"
#include "ui/Glue.h"

namespace ui {

void registerTimersGlue(lua::Env& env) {
    lua::Class<Timers>(env, "UI.Timers")
        .staticMethod("Add", &Timers::add)
        .staticMethod("Remove", &Timers::remove)
        .staticMethod("Exists", &Timers::exists);
}

}  // namespace ui
