// LogGlueTest — KSFramework.Log, LogLevel and Debuger from Lua: the
// threshold a script sets is the host's, placeholders take the script's
// values, and assertions report through the error path.
#include <gtest/gtest.h>

#include <atomic>

#include "GlueFixture.h"
#include "base/Log.h"
#include "script/LogGlue.h"
#include "support/ScopedValue.h"

using KSFramework::Log;
using KSFramework::LogLevel;

namespace {

// Writes log lines from Lua and checks what reaches the recorded console. The threshold is state
// shared with the host, so the fixture sets it for each test and the tests read it back from C++
// after the script has run.
class LogGlue : public GlueFixture {
protected:
    void SetUp() override { KSFramework::RegisterLogGlue(env); }

    // Each test starts at Info, whatever an earlier one set; the test of bad arguments depends on
    // that.
    testing_support::ScopedValue<std::atomic<LogLevel>> threshold_{Log::LogLevel(), LogLevel::Info};
};

TEST_F(LogGlue, AScriptSetsTheThresholdAndFillsThePlaceholders) {
    env.run(R"(
        local Log = KSFramework.Log
        Log.LogLevel = KSFramework.LogLevel.Debug
        Log.Debug("hp {0} of {1}, {2}", 3, 4.5, true)
        Log.LogLevel = KSFramework.LogLevel.Warning
        Log.Info("dropped {0}", 1)
        Log.Warning("low {0}", "fuel")
        Log.Error("broke {0}", nil)
        assert(Log.LogLevel == KSFramework.LogLevel.Warning)
    )",
            "log");
    EXPECT_EQ(Log::LogLevel(), LogLevel::Warning);
    // The integer 3 prints without a fraction, and true prints as True.
    EXPECT_EQ(console.count("hp 3 of 4.5, True"), 1u);
    EXPECT_EQ(console.count("dropped"), 0u);
    EXPECT_EQ(console.count("low fuel"), 1u);
    // A nil argument fills its placeholder with nothing, which leaves the space after broke.
    EXPECT_EQ(console.count("broke "), 1u);
}

TEST_F(LogGlue, AFailedAssertionIsAnErrorLineAndAPassingOneIsSilent) {
    env.run(R"(
        KSFramework.Debuger.Assert(true, "fine {0}", 1)
        KSFramework.Debuger.Assert(false, "bad {0}", "state")
    )",
            "assert");
    EXPECT_EQ(console.count("fine"), 0u);
    EXPECT_EQ(console.count("Assert Failed! bad state"), 1u);
}

TEST_F(LogGlue, ErrorLinesNameTheScriptPlaceThatWroteThem) {
    env.run("local function report()\n"
            "    KSFramework.Log.Error('broke')\n"
            "end\n"
            "report()\n"
            "pcall(KSFramework.Debuger.Assert, false, 'bad')\n",
            "@ui/login");
    EXPECT_EQ(console.count("broke\n\nui/login:2\treport"), 1u);
    // The C function between them (pcall) is passed over.
    EXPECT_EQ(console.count("Assert Failed! bad\n\nui/login:5\tmain chunk"), 1u);
    EXPECT_EQ(console.count("LogGlue_lua.cpp"), 0u);
}

TEST_F(LogGlue, BadArgumentsReachTheScriptAsErrors) {
    EXPECT_FALSE(pcallError("KSFramework.Log.LogLevel = 'Loud'").empty());
    // The refused assignment has left the threshold where the fixture put it.
    EXPECT_EQ(Log::LogLevel(), LogLevel::Info);
    EXPECT_FALSE(pcallError("KSFramework.Log.Info({})").empty());
    // The string 'yes' would count as true in a Lua condition, but Assert does not accept it in
    // place of a boolean.
    EXPECT_FALSE(pcallError("KSFramework.Debuger.Assert('yes', 'msg')").empty());
}

}  // namespace
