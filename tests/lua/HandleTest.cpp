// HandleTest — table and function handles: dotted paths, calls, errors, copies and staleness.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"
#include "platform/lua/Value.h"

namespace {

// Builds table and function handles from Lua expressions in one environment and checks what reads,
// writes, calls, copies and disposal do to them. GoogleTest makes a new fixture for each test, so
// a test may set globals or dispose the environment without affecting the next. Handles are locals
// of the test bodies and so are released before the fixture destroys its environment; the
// staleness tests close it early to get the opposite order.
class Handles : public ::testing::Test {
protected:
    // The text goes straight after "return ", so it must be an expression; only its first result
    // is used.
    lua::Table table(const std::string& expression) { return env.run("return " + expression, "chunk")[0].asTable(); }
    lua::Function function(const std::string& expression) {
        return env.run("return " + expression, "chunk")[0].asFunction();
    }

    lua::Env env;
};

TEST_F(Handles, DottedPathsFollowNestedTablesAndStopAtMissingSteps) {
    const lua::Table t = table("{ a = { b = { c = 5 } }, n = 3, New = 1 }");
    struct Case {
        const char* path;
        lua::Value expected;
    };
    // A nullptr expectation stands for nil. "a.missing.c" stops at an absent key and "n.x" tries
    // to step into the integer 3; both must read as nil and not raise.
    const Case cases[] = {
        {"a.b.c", 5}, {"New", 1}, {"a.missing.c", nullptr}, {"n.x", nullptr}, {"nothing", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(t.get(c.path), c.expected) << c.path;
    EXPECT_EQ(t.get("a").type(), lua::Value::Type::Table);
}

TEST_F(Handles, ReadsGoThroughIndexMetamethods) {
    const lua::Table t = table("setmetatable({}, { __index = function(_, k) return k .. '!' end })");
    EXPECT_EQ(t.get("hi").asString(), "hi!");
    // A raising metamethod, unlike a missing key, must surface as lua::Error.
    const lua::Table failing = table("setmetatable({}, { __index = function() error('no reads') end })");
    try {
        failing.get("x");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.message()).find("no reads"), std::string::npos);
    }
}

TEST_F(Handles, SetWritesPathsAndIndexesAndRefusesAMissingStep) {
    const lua::Table t = table("{ inner = {} }");
    t.set("inner.value", "deep");
    t.set("top", 1.5);
    // The integer key 1 is the only array element, since "inner" and "top" are string keys; hence
    // the length of 1 below.
    t.set(1, true);
    EXPECT_EQ(t.get("inner.value").asString(), "deep");
    EXPECT_EQ(t.get("top").asNumber(), 1.5);
    EXPECT_TRUE(t.get(1).asBoolean());
    EXPECT_EQ(t.length(), 1u);
    // The error names the path up to the step that is missing.
    for (const auto& [path, missing] : {std::pair{"missing.value", "'missing'"}, {"inner.gone.value", "'inner.gone'"}}) {
        // ADD_FAILURE lets the loop go on to the second path, where FAIL would leave the test.
        try {
            t.set(path, 1);
            ADD_FAILURE() << path << " was written";
        } catch (const lua::Error& error) {
            EXPECT_NE(std::string(error.message()).find(missing), std::string::npos) << error.message();
        }
    }
    // A refused write must not leave intermediate tables behind.
    EXPECT_TRUE(t.get("missing").isNil());
    EXPECT_TRUE(t.get("inner.gone").isNil());
}

TEST_F(Handles, EntriesListEveryKeyAndValue) {
    const auto entries = table("{ 10, 20, x = 'y' }").entries();
    ASSERT_EQ(entries.size(), 3u);
    int integers = 0;
    // Lua promises no traversal order, so entries are told apart by key type: 1 and 2 must map to
    // 10 and 20, and the remaining key is "x".
    for (const auto& [key, value] : entries) {
        if (key.type() == lua::Value::Type::Integer) {
            ++integers;
            EXPECT_EQ(value.asInteger(), key.asInteger() * 10);
        } else {
            EXPECT_EQ(key.asString(), "x");
            EXPECT_EQ(value.asString(), "y");
        }
    }
    EXPECT_EQ(integers, 2);
}

TEST_F(Handles, CallPassesArgumentsAndReturnsEveryResult) {
    const lua::Function f = function("function(a, b, ...) return b, a, select('#', ...) end");
    // a is 1 and b is "two"; the two nils land in the varargs, where select('#') still counts
    // them, giving 2. Trailing nils therefore must not be dropped from the arguments.
    const auto results = f.call({1, "two", nullptr, nullptr});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].asString(), "two");
    EXPECT_EQ(results[1].asInteger(), 1);
    EXPECT_EQ(results[2].asInteger(), 2);
    EXPECT_TRUE(function("function() end").call().empty());
}

TEST_F(Handles, ALuaErrorBecomesAnErrorWithMessageAndTracebackApart) {
    const lua::Function f = function("function(x)\n  local function inner() error('bad ' .. x) end\n  inner()\nend");
    try {
        f.call({"input"});
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_EQ(std::string(error.message()), "[string \"chunk\"]:2: bad input");
        EXPECT_NE(error.traceback().find("stack traceback:"), std::string::npos);
        EXPECT_NE(error.traceback().find("inner"), std::string::npos);
        EXPECT_EQ(std::string(error.message()).find("stack traceback"), std::string::npos);
    }
    try {
        function("function() error({}) end").call();
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_EQ(std::string(error.message()), "(error object is a table value)");
    }
    // A failed call leaves the environment usable and its stack as it was.
    EXPECT_EQ(lua_gettop(env.state()), 0);
    EXPECT_EQ(env.run("return 1", "chunk")[0].asInteger(), 1);
}

TEST_F(Handles, EachCopyOwnsItsReferenceAndDisposeReleasesThatOneOnly) {
    env.run("weak = setmetatable({}, { __mode = 'v' })", "chunk");
    // The table is made inside a function called at once, so no Lua local outlives the chunk, and
    // the weak entry does not keep it alive. From here on only host handles do.
    lua::Table original = table("(function() local t = { v = 1 }; weak[1] = t; return t end)()");
    lua::Table copy = original;
    lua::Table assigned;
    assigned = original;
    // The fourth holder: besides copy construction and copy assignment, a Value made from a handle
    // must own a reference too.
    lua::Value held = original;

    copy.dispose();
    EXPECT_FALSE(copy.valid());
    EXPECT_TRUE(original.valid());
    EXPECT_EQ(original.get("v").asInteger(), 1) << "disposing a copy must leave the original working";
    original.dispose();
    EXPECT_EQ(assigned.get("v").asInteger(), 1) << "disposing the original must leave an assigned copy working";
    EXPECT_EQ(held.asTable().get("v").asInteger(), 1);
    EXPECT_THROW(original.get("v"), lua::StaleHandle);

    // Every copy released its own reference: nothing keeps the table alive.
    assigned.dispose();
    // Overwriting the Value drops the last reference; only then can the collection below clear
    // weak[1].
    held = lua::Value();
    env.run("collectgarbage() collectgarbage()", "chunk");
    EXPECT_TRUE(env.run("return weak[1] == nil", "chunk")[0].asBoolean()) << "a copy leaked its reference";
}

TEST_F(Handles, AFunctionCopyCapturedElsewhereOutlivesTheDisposedOriginal) {
    lua::Function original = function("function(x) return x * 2 end");
    // The lambda captures its own copy, so disposing the original before the call must not matter:
    // 21 * 2 is 42.
    const auto later = [captured = original] { return captured.call({lua::Value(21)})[0].asInteger(); };
    original.dispose();
    EXPECT_EQ(later(), 42);
}

TEST_F(Handles, CopiesOfADisposedOrStaleHandleAreDisposedOrStaleToo) {
    lua::Table disposed = table("{}");
    disposed.dispose();
    const lua::Table disposedCopy = disposed;
    // Disposed and empty are different states: a disposed handle is not valid but still not empty,
    // while a default-made one is empty.
    EXPECT_FALSE(disposedCopy.empty());
    EXPECT_FALSE(disposedCopy.valid());
    EXPECT_THROW(disposedCopy.get("v"), lua::StaleHandle);
    const lua::Table emptyCopy = lua::Table();
    EXPECT_TRUE(emptyCopy.empty());

    lua::Function alive = function("function() return 1 end");
    env.dispose();
    // The copy is made after the environment closed, so copying must carry the staleness over
    // without throwing.
    const lua::Function staleCopy = alive;
    EXPECT_FALSE(staleCopy.valid());
    EXPECT_THROW(staleCopy.call(), lua::StaleHandle);
}

TEST_F(Handles, FunctionUnderAKeyOrAnEmptyHandle) {
    const lua::Table t = table(
        "setmetatable({ f = function() return 'f' end, n = 5, s = 'text' },"
        " { __index = function(_, k) if k == 'inherited' then return function() return 'i' end end end })");
    struct Case {
        const char* key;
        const char* result;  // nullptr: no function there
    };
    // "inherited" is found only through __index, so the lookup is not a raw one. A number, a
    // string and nil all give an empty handle instead of an error.
    const Case cases[] = {{"f", "f"}, {"inherited", "i"}, {"n", nullptr}, {"s", nullptr}, {"missing", nullptr}};
    for (const auto& c : cases) {
        const lua::Function found = t.function(c.key);
        if (c.result) {
            ASSERT_TRUE(found.valid()) << c.key;
            EXPECT_EQ(found.call()[0].asString(), c.result) << c.key;
        } else {
            EXPECT_TRUE(found.empty()) << c.key;
        }
    }
    EXPECT_TRUE(lua::Table().function("f").empty()) << "an empty table handle has no functions";
}

TEST_F(Handles, HandlesOfADisposedEnvironmentAreStaleAndNeverTouchIt) {
    lua::Table t = table("{ v = 1 }");
    lua::Function f = function("function() return 1 end");
    // Keeps a further reference past the disposal, to be let go at the end of the test.
    lua::Value holder = t;
    env.dispose();
    EXPECT_FALSE(t.valid());
    EXPECT_THROW(t.get("v"), lua::StaleHandle);
    EXPECT_THROW(t.set("v", 2), lua::StaleHandle);
    EXPECT_THROW(f.call(), lua::StaleHandle);
    EXPECT_NO_THROW(t.dispose());
    EXPECT_NO_THROW(f.dispose());
    // Letting the last copies go after the environment closed is harmless too.
    holder = lua::Value();
}

TEST_F(Handles, AHandleCannotBePushedIntoAnotherEnvironment) {
    // Declared before the handles, so f is released before its interpreter closes.
    lua::Env second;
    const lua::Table mine = table("{}");
    const lua::Function f = second.run("return function(x) return x end", "chunk")[0].asFunction();
    EXPECT_THROW(f.call({mine}), lua::Error);
    // The refusal happens while the call is being set up, and nothing of it may stay on the second
    // stack.
    EXPECT_EQ(lua_gettop(second.state()), 0);
}

}  // namespace
