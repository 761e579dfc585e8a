// LogGlue_lua — the log facility's script names.
#include "script/LogGlue.h"

#include <string>
#include <vector>

#include "base/Debuger.h"
#include "base/Log.h"
#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "script/PlaceholderText.h"

namespace KSFramework {
namespace {

std::vector<LogArg> logArgs(const std::vector<lua::Value>& values) {
    const std::vector<std::string> texts = placeholderTexts(values);
    return std::vector<LogArg>(texts.begin(), texts.end());
}

template <LogLevel Level>
void line(const std::string& log, std::vector<lua::Value> args) {
    if (Log::enabled(Level)) Log::write(Level, log, logArgs(args));
}

void error(const std::string& err, std::vector<lua::Value> args) { Log::writeError("", err, logArgs(args)); }

void assertion(bool result, const std::string& msg, std::vector<lua::Value> args) {
    if (!result) Log::writeError(Debuger::FailurePrefix, msg, logArgs(args));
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
