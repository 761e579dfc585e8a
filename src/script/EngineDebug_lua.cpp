// EngineDebug_lua — Engine.Debug onto the console.
#include "script/EngineDebug.h"

#include <string>

#include "base/Console.h"
#include "platform/lua/Class.h"
#include "script/PlaceholderText.h"

namespace KSFramework {
namespace {

// The script class's own type: it has statics only.
struct Debug {};

// Turns a script value into text and writes it to the console at a chosen severity, with the same
// text conversion serving the log calls and the assertion.
std::string textOf(const lua::Value& message) { return placeholderTexts({message}).front(); }

template <base::Severity Level>
void write(const lua::Value& message) {
    // The severity is a template argument so that each instantiation is a plain function taking
    // just the message, which staticMethod can bind directly.
    base::Console::write(Level, textOf(message));
}

// The text is built only when the condition is false. Assert(false, 7) writes "Assertion failed:
// 7"; a nil message drops the colon. Nothing is thrown here.
void assertion(bool condition, const lua::Value& message) {
    if (!condition) base::Console::error("Assertion failed" + (message.isNil() ? "" : ": " + textOf(message)));
}

}  // namespace

void RegisterEngineDebugGlue(lua::Env& env) {
    lua::Class<Debug>(env, "Engine.Debug")
        .staticMethod("Log", &write<base::Severity::Log>)
        .staticMethod("LogWarning", &write<base::Severity::Warning>)
        .staticMethod("LogError", &write<base::Severity::Error>)
        .staticMethod("Assert", &assertion)
        .staticMethod("Assert", [](bool condition) { assertion(condition, lua::Value()); });
}

}  // namespace KSFramework
