// LogGlue_lua — the log facility's script names.
#include "script/LogGlue.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Debuger.h"
#include "base/Log.h"
#include "platform/lua/Caller.h"
#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "script/PlaceholderText.h"

namespace KSFramework {
namespace {

// Binds the log facility and its assertion to their script names. Ordinary lines go through one
// template per level, while errors and failed assertions share writeError, which adds the calling
// script's place. On both paths the Lua values become text through placeholderTexts before the log
// sees them.
std::vector<LogArg> logArgs(const std::vector<lua::Value>& values) {
    const std::vector<std::string> texts = placeholderTexts(values);
    return std::vector<LogArg>(texts.begin(), texts.end());
}

template <LogLevel Level>
void line(const std::string& log, std::vector<lua::Value> args) {
    // Testing the level first spares a disabled line the conversion of its arguments.
    if (Log::enabled(Level)) Log::write(Level, log, logArgs(args));
}

// An error line from a script names the script's place, not this file's.
void writeError(const lua::Caller& caller, std::string_view prefix, const std::string& text,
                const std::vector<lua::Value>& args) {
    const lua::Caller::Place place = caller.place();
    const LogPlace where{place.file, static_cast<std::uint_least32_t>(place.line), place.function};
    Log::writeError(prefix, LocatedText(text, where), logArgs(args));
}

void error(lua::Caller caller, const std::string& err, std::vector<lua::Value> args) {
    writeError(caller, "", err, args);
}

void assertion(lua::Caller caller, bool result, const std::string& msg, std::vector<lua::Value> args) {
    // A true result returns without turning the arguments into text; a false one is logged as an
    // error under the assertion prefix.
    if (!result) writeError(caller, Debuger::FailurePrefix, msg, args);
}

}  // namespace

void RegisterLogGlue(lua::Env& env) {
    lua::Enum<LogLevel>(env, "KSFramework.LogLevel")
        .value("All", LogLevel::All)
        .value("Trace", LogLevel::Trace)
        .value("Debug", LogLevel::Debug)
        .value("Info", LogLevel::Info)
        .value("Warning", LogLevel::Warning)
        .value("Error", LogLevel::Error);
    // "Error" needs the Caller and so does not use the `line` template. The LogLevel property
    // reads and assigns Log::LogLevel() itself, so a script's change applies to the facility, not
    // to a copy.
    lua::Class<Log>(env, "KSFramework.Log")
        .staticMethod("Debug", &line<LogLevel::Debug>)
        .staticMethod("Info", &line<LogLevel::Info>)
        .staticMethod("Warning", &line<LogLevel::Warning>)
        .staticMethod("Error", &error)
        .staticProperty(
            "LogLevel", [] { return Log::LogLevel().load(); }, [](LogLevel level) { Log::LogLevel() = level; });
    lua::Class<Debuger>(env, "KSFramework.Debuger").staticMethod("Assert", &assertion);
}

}  // namespace KSFramework
