// CustomInput_lua — the native text input's script names.
#include "ui/CustomInput.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void CustomInput::RegisterGlue(lua::Env& env) {
    lua::Class<CustomInput>(env, "KSFramework.CustomInput")
        .staticMethod("Show", &CustomInput::Show)
        .staticMethod("Close", &CustomInput::Close);
}

}  // namespace KSFramework
