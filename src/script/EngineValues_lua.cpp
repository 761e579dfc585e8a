// EngineValues_lua — the engine's colour types for scripts.
#include "script/EngineValues.h"

#include "platform/engine/Color.h"
#include "platform/lua/Class.h"

namespace KSFramework {

void RegisterEngineValuesGlue(lua::Env& env) {
    using engine::Color;
    using engine::Color32;
    lua::Class<Color>(env, "Engine.Color")
        .constructor<float, float, float, float>()
        .constructor<float, float, float>()
        .field("r", &Color::r)
        .field("g", &Color::g)
        .field("b", &Color::b)
        .field("a", &Color::a);
    lua::Class<Color32>(env, "Engine.Color32")
        .constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()
        .constructor<std::uint8_t, std::uint8_t, std::uint8_t>()
        .field("r", &Color32::r)
        .field("g", &Color32::g)
        .field("b", &Color32::b)
        .field("a", &Color32::a);
}

}  // namespace KSFramework
