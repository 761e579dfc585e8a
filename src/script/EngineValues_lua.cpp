// EngineValues_lua — the engine's colour types for scripts.
#include "script/EngineValues.h"

#include "platform/engine/Color.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

using engine::Color;

// Channel by channel; `t` clamped to 0..1.
Color lerp(Color a, Color b, float t) {
    // A `t` of 2 becomes 1 and gives `b`, one of -0.5 becomes 0 and gives `a`.
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    // Alpha is blended like the other channels: from 0.2 to 0.6 with `t` 0.5 gives 0.2 + 0.4 * 0.5
    // = 0.4.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scales alpha too and does not clamp: a channel of 0.5 times 3 is 1.5.
Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

void RegisterEngineValuesGlue(lua::Env& env) {
    using engine::Color32;
    // __mul is registered for both operand orders, because Lua passes the operands as written: `c
    // * 2` arrives as (Color, float), `2 * c` as (float, Color).
    lua::Class<Color>(env, "Engine.Color")
        .constructor<float, float, float, float>()
        .constructor<float, float, float>()
        .field("r", &Color::r)
        .field("g", &Color::g)
        .field("b", &Color::b)
        .field("a", &Color::a)
        .staticProperty("white", [] { return Color(1, 1, 1); })
        .staticProperty("black", [] { return Color(0, 0, 0); })
        .staticProperty("red", [] { return Color(1, 0, 0); })
        .staticProperty("green", [] { return Color(0, 1, 0); })
        .staticProperty("blue", [] { return Color(0, 0, 1); })
        .staticProperty("clear", [] { return Color(0, 0, 0, 0); })
        .staticMethod("Lerp", &lerp)
        .metamethod("__mul", &scaled)
        .metamethod("__mul", [](float k, Color c) { return scaled(c, k); })
        .metamethod("__eq", [](Color a, Color b) { return a == b; });
    // Color32 has channels of one byte each and gets neither operators nor named colours.
    lua::Class<Color32>(env, "Engine.Color32")
        .constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()
        .constructor<std::uint8_t, std::uint8_t, std::uint8_t>()
        .field("r", &Color32::r)
        .field("g", &Color32::g)
        .field("b", &Color32::b)
        .field("a", &Color32::a);
}

}  // namespace KSFramework
