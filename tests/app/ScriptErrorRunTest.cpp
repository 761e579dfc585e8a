// ScriptErrorRunTest — a run in which a script failed goes on to its end,
// then exits 1 with a summary of the script errors as its last line;
// --allow-errors keeps 0, os.exit's status wins, and errors that no script
// raised, or that a script caught, leave the run alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameDirectory.h"

namespace {

struct ErrorCase {
    const char* name;
    const char* errorcase;  // the module's Lua source
    const char* entryScript = nullptr;  // replaces the game's "Init" when set
    int status = 1;
    // The last line, or what it starts with; "" when the run ends as usual.
    const char* lastLine = "";
};

const ErrorCase kCases[] = {
    {"UpdateError", "return { [2] = function() error('the second frame breaks') end }", nullptr, 1,
     "kshost: 1 script error; the first: KSFramework::LuaBehaviour.update failed: "
     "errorcase:1: the second frame breaks"},
    {"StartError", "return { start = function() local t = nil; return t.field end }", nullptr, 1,
     "kshost: 1 script error; the first: KSFramework::LuaBehaviour.start failed: errorcase:1: "
     "attempt to index a nil value (local 't')"},
    {"FailedRequire", "return { [2] = function() require('no/such/module') end }", nullptr, 1,
     "kshost: 1 script error; the first: KSFramework::LuaBehaviour.update failed: errorcase:1: "
     "module 'no/such/module' not found:"},
    {"FailingCallback",
     "return { [2] = function()\n"
     "  KSFramework.XLuaEvent.AddEvent('SetAdVertisingID', function(id) error('cannot keep ' .. id) end)\n"
     "  KSFramework.Util.GetDeviceAdId()\n"
     "end }",
     nullptr, 1, "kshost: 1 script error; the first: The script event SetAdVertisingID failed: errorcase:2: cannot keep "},
    // An error value that is no string has no position of its own: the
    // traceback gives it.
    {"ErrorWithoutPosition",
     "return { [2] = function()\n"
     "  KSFramework.XLuaEvent.AddEvent('SetAdVertisingID', function() error({ code = 7 }) end)\n"
     "  KSFramework.Util.GetDeviceAdId()\n"
     "end }",
     nullptr, 1,
     "kshost: 1 script error; the first: The script event SetAdVertisingID failed: (error object is a table value) "
     "(at errorcase:2)"},
    {"BrokenEntryScript", "return { enter = true }", "print('the entry script runs')\nlocal broken = nil\nbroken()\n", 1,
     "kshost: 1 script error; the first: KSFramework::LuaBehaviour.update failed: Init:3: attempt to call a nil value"},
    {"CountsEveryErrorAndNamesTheFirst",
     "return { [2] = function() error('first') end, [3] = function() error('second') end,\n"
     "         [4] = function() error('third') end }",
     nullptr, 1, "kshost: 3 script errors; the first: KSFramework::LuaBehaviour.update failed: errorcase:1: first"},
    {"ACaughtErrorIsNone", "return { [2] = function() assert(not pcall(error, 'handled')) end }", nullptr, 0, ""},
    // Logged as an error by a script, but nothing failed.
    {"AnErrorLogIsNone", "return { [2] = function() KSFramework.Log.Error('a report, not a failure') end }", nullptr, 0,
     ""},
    {"OsExitWins", "return { [2] = function() error('broken') end, [3] = function() os.exit(3) end }", nullptr, 3, ""},
    {"OsExitZeroWins", "return { [2] = function() error('broken') end, [3] = function() os.exit(true) end }", nullptr, 0,
     ""},
};

class ScriptErrorRun : public testing::TestWithParam<ErrorCase> {
protected:
    app_testing::GameDirectory game;

    void packCase() {
        game.useHotUpdateScript("errors.lua");
        std::ofstream(game.source() / "Lua" / "errorcase.lua") << GetParam().errorcase << "\n";
        if (GetParam().entryScript) std::ofstream(game.source() / "Lua" / "init.lua") << GetParam().entryScript;
        game.pack();
    }
};

TEST_P(ScriptErrorRun, GoesOnToTheEndAndSumsUpTheScriptErrors) {
    const ErrorCase& c = GetParam();
    packCase();
    const auto run = game.run({"--frames", "6", "--fast"});
    EXPECT_EQ(run.status, c.status) << run.out;
    const std::string last = app_testing::lastLine(run.out);
    if (*c.lastLine) {
        EXPECT_EQ(last.rfind(c.lastLine, 0), 0u) << "last line: " << last << "\n" << run.out;
        EXPECT_NE(run.out.find("frame 6"), std::string::npos) << "the run goes on\n" << run.out;
        EXPECT_NE(run.out.find("\nstack traceback:\n"), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(run.out.find("script error"), std::string::npos) << run.out;
    }
}

TEST_P(ScriptErrorRun, AllowedErrorsKeepTheStatus) {
    const ErrorCase& c = GetParam();
    packCase();
    const auto run = game.run({"--frames", "6", "--fast", "--allow-errors"});
    EXPECT_EQ(run.status, c.status == 1 ? 0 : c.status) << run.out;
    EXPECT_EQ(run.out.find("script error"), std::string::npos) << run.out;
    if (*c.lastLine) EXPECT_NE(run.out.find("\nstack traceback:\n"), std::string::npos) << "still logged\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptErrorRun, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
