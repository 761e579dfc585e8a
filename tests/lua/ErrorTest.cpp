// ErrorTest — errors crossing the boundary both ways without unwinding through the other side.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestTypes.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;

struct Glue {};

// Throws with C++ objects alive in the glue's frames: under the sanitizers a
// Lua error that skipped their destructors would show up as a leak.
std::string failHost(std::string reason) {
    std::vector<std::string> context(8, std::string(100, 'x'));
    throw std::runtime_error("host failed: " + reason + " (" + std::to_string(context.size()) + ")");
}

// Calls back into Lua; a Lua error there comes back through here as lua::Error.
lua::Value callBack(lua::Function function) {
    const std::string keep(200, 'k');
    return function.call({keep})[0];
}

int throwsUnknown() { throw 42; }

class Errors : public ::testing::Test {
protected:
    void SetUp() override {
        lua::Class<Glue>(env, "KSFramework.Glue")
            .staticMethod("Fail", &failHost)
            .staticMethod("CallBack", &callBack)
            .staticMethod("Unknown", &throwsUnknown);
    }

    lua::Env env;
};

TEST_F(Errors, AHostExceptionIsALuaErrorThatPcallCatches) {
    const auto results = env.run("return pcall(KSFramework.Glue.Fail, 'disk')", "test");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].asBoolean());
    EXPECT_EQ(results[1].asString(), "host failed: disk (8)");

    const auto located =
        env.run("local ok, message = pcall(function()\n KSFramework.Glue.Fail('x')\n end) return message", "test");
    EXPECT_EQ(located[0].asString(), "[string \"test\"]:2: host failed: x (8)");

    EXPECT_NE(eval(env, "return select(2, pcall(KSFramework.Glue.Unknown))").asString().find("unknown C++ exception"),
              std::string::npos);
}

TEST_F(Errors, AnUncaughtHostExceptionReachesTheHostAsALuaError) {
    try {
        env.run("KSFramework.Glue.Fail('again')", "test");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_EQ(std::string(error.message()), "[string \"test\"]:1: host failed: again (8)");
        EXPECT_NE(error.traceback().find("stack traceback:"), std::string::npos);
    }
}

TEST_F(Errors, ALuaErrorCrossesHostFramesBackIntoLua) {
    const auto results = env.run(
        "return pcall(KSFramework.Glue.CallBack, function(text)\n"
        "  error('inner ' .. #text)\n"
        "end)",
        "test");
    EXPECT_FALSE(results[0].asBoolean());
    // The inner message keeps its own position and gets no second one.
    EXPECT_EQ(results[1].asString(), "[string \"test\"]:2: inner 200");
    EXPECT_EQ(eval(env, "return KSFramework.Glue.CallBack(function(t) return #t end)").asInteger(), 200);
}

TEST_F(Errors, TheEnvironmentStaysUsableAfterEachKindOfError) {
    for (int round = 0; round < 3; ++round) {
        EXPECT_THROW(env.run("KSFramework.Glue.Fail('r')", "test"), lua::Error);
        EXPECT_THROW(env.run("KSFramework.Glue.CallBack(function() error('e') end)", "test"), lua::Error);
        EXPECT_THROW(env.run("KSFramework.Glue.Fail(nil)", "test"), lua::Error);
    }
    EXPECT_EQ(lua_gettop(env.state()), 0);
    EXPECT_EQ(eval(env, "return 1 + 1").asInteger(), 2);
}

}  // namespace
