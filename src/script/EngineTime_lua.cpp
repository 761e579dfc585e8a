// EngineTime_lua — Engine.Time over the current engine's clock.
#include "script/EngineTime.h"

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// The script class's own type: it has statics only.
struct Time {};

// Asks for the current engine on every call and keeps no reference, so the properties follow along
// when another engine becomes the current one.
engine::Engine& clock() { return engine::Engine::current(); }

}  // namespace

void RegisterEngineTimeGlue(lua::Env& env) {
    // A property registered with one function is read-only; fixedDeltaTime and timeScale pass a
    // second one as their setter. The setters hand the number on unchanged, without a range check
    // here. frameCount is cast to a signed 64-bit integer for the script side.
    lua::Class<Time>(env, "Engine.Time")
        .staticProperty("time", [] { return clock().time(); })
        .staticProperty("deltaTime", [] { return clock().deltaTime(); })
        .staticProperty("unscaledTime", [] { return clock().unscaledTime(); })
        .staticProperty("unscaledDeltaTime", [] { return clock().unscaledDeltaTime(); })
        .staticProperty("realtimeSinceStartup", [] { return clock().unscaledTime(); })
        .staticProperty("frameCount", [] { return static_cast<std::int64_t>(clock().frameCount()); })
        .staticProperty(
            "fixedDeltaTime", [] { return clock().fixedDeltaTime(); },
            [](double seconds) { clock().setFixedDeltaTime(seconds); })
        .staticProperty(
            "timeScale", [] { return clock().timeScale(); }, [](double scale) { clock().setTimeScale(scale); });
}

}  // namespace KSFramework
