// UtilScriptCallTest — Util.CallScriptMethod and Util.CallMethod: results,
// missing functions, nested paths and modules that are no table.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ScriptFixture.h"
#include "platform/lua/Error.h"
#include "util/Util.h"

namespace {

using KSFramework::Util;

// Calls Lua functions from the host in two ways: CallScriptMethod first imports a module by name,
// while CallMethod starts from a table already in hand. Both then follow a dotted path to the
// function. A missing function gives an empty result, whereas a bad module, an empty table or a
// Lua error throws. Each test starts with a fresh Lua environment and an empty console, so load
// counts and messages are its own.
class UtilScriptCallTest : public ScriptFixture {};

TEST_F(UtilScriptCallTest, AFunctionWithTwoResultsGivesBoth) {
    const auto results = Util::CallScriptMethod("Calls", "Pair", {lua::Value(3), lua::Value(4)});
    // Stops the test on an empty result, which the lines below would dereference.
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].asInteger(), 7);
    EXPECT_EQ((*results)[1].asInteger(), 12);
}

TEST_F(UtilScriptCallTest, ADottedNameReachesANestedFunctionWithEveryArgument) {
    const auto results = Util::CallScriptMethod("calls", "nested.Echo", {lua::Value("a"), lua::Value(), lua::Value(true)});
    ASSERT_TRUE(results);
    // Three arguments come back as four results: the count 3, then "a", nil and true.
    ASSERT_EQ(results->size(), 4u);
    EXPECT_EQ((*results)[0].asInteger(), 3) << "a nil in the middle is passed on";
    EXPECT_EQ((*results)[1].asString(), "a");
    EXPECT_TRUE((*results)[2].isNil());
    EXPECT_TRUE((*results)[3].asBoolean());
}

TEST_F(UtilScriptCallTest, AMissingFunctionGivesNullAndLogsNothing) {
    // Covers a plain name, a missing last part and a missing first part, where nothing is left to
    // search for the second. None of them may throw.
    for (const char* name : {"NoSuchFunction", "nested.Missing", "missing.deeper", "notAFunction"})
        EXPECT_FALSE(Util::CallScriptMethod("calls", name, {})) << name;
    EXPECT_TRUE(console.messages().empty());
}

TEST_F(UtilScriptCallTest, AModuleThatIsNoTableAssertsAndFails) {
    EXPECT_THROW(Util::CallScriptMethod("numbermod", "Anything", {}), std::runtime_error);
    const auto lines = console.matching("Assert Failed! numbermod Script Must Return Lua Table with functions!");
    // The failure shows twice: as the exception above and as exactly one error line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().severity, base::Severity::Error);
}

TEST_F(UtilScriptCallTest, TheModuleIsImportedOnceAcrossLetterCase) {
    // The results are ignored, since only the import matters: loads stays at 1 after both
    // spellings.
    Util::CallScriptMethod("Counted", "x", {});
    Util::CallScriptMethod("COUNTED", "x", {});
    EXPECT_EQ(eval("return loads").asInteger(), 1);
}

TEST_F(UtilScriptCallTest, ALuaErrorInsideTheCallPropagates) {
    try {
        Util::CallScriptMethod("calls", "Fail", {lua::Value("no good")});
        FAIL() << "no error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("no good"), std::string::npos) << error.what();
    }
}

TEST_F(UtilScriptCallTest, CallMethodWorksOnAnyTable) {
    const lua::Table table = eval("return { inner = { Twice = function(x) return x * 2 end } }").asTable();
    const auto results = Util::CallMethod(table, "inner.Twice", {lua::Value(21)});
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 1u);
    EXPECT_EQ((*results)[0].asInteger(), 42);
    EXPECT_FALSE(Util::CallMethod(table, "inner.Thrice", {}));
    // An empty table is a caller's mistake and throws, unlike the missing function above.
    EXPECT_THROW(Util::CallMethod(lua::Table(), "inner.Twice", {}), std::invalid_argument);
}

TEST_F(UtilScriptCallTest, TheGlueFromLua) {
    try {
        // The checks themselves are in the Lua script, which must return true; an error it raises
        // becomes a test failure with its message.
        EXPECT_TRUE(module().CallScript("glue/calls").asBoolean());
    } catch (const lua::Error& error) {
        FAIL() << error.what();
    }
}

}  // namespace
