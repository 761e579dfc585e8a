// FinalizerTest — finalizers that scripts install run protected: an error in
// one is logged with its traceback and never raised from the collection that
// ran it, whether that collection runs inside a glue body or in host code.
#include <gtest/gtest.h>

#include <string>

#include "base/Console.h"
#include "platform/lua/Class.h"
#include "platform/lua/Env.h"

namespace {

// Counts its live instances: a Lua error that jumped over a glue body would
// leave one behind (and, under the sanitizers, a leak).
struct Held {
    static inline int alive = 0;
    Held() { ++alive; }
    Held(const Held&) { ++alive; }
    ~Held() { --alive; }
};

struct Collector {};

lua::Env* collecting = nullptr;

// A glue body that runs the collector while C++ locals are alive, as the
// host's own full collection does.
std::string collectHolding(std::string label) {
    Held held;
    std::string keep(200, 'k');
    lua_gc(collecting->state(), LUA_GCCOLLECT, 0);
    return label + std::to_string(keep.size());
}

// Leaves `count` unreachable tables whose finalizer raises, set up by `how`.
void leaveFailingGarbage(lua::Env& env, const char* how, int count) {
    env.run(std::string("local how = ") + how +
                "\n"
                "for i = 1, " + std::to_string(count) +
                " do how({}, {__gc = function() error('finalizer ' .. i) end}) end",
            "garbage");
}

class Finalizers : public ::testing::Test {
protected:
    void SetUp() override {
        collecting = &env;
        lua::Class<Collector>(env, "Test.Collector").staticMethod("Collect", &collectHolding);
    }
    void TearDown() override { collecting = nullptr; }

    lua::Env env;
};

TEST_F(Finalizers, AFailingFinalizerNeverUnwindsAGlueBody) {
    for (const char* how : {"setmetatable", "debug.setmetatable"}) {
        SCOPED_TRACE(how);
        base::ConsoleCapture console;
        leaveFailingGarbage(env, how, 3);
        const lua::Results results = env.run("return Test.Collector.Collect('kept ')", "collect");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].asString(), "kept 200");
        EXPECT_EQ(Held::alive, 0);
        for (const char* message : {"finalizer 1", "finalizer 2", "finalizer 3"}) {
            const auto logged = console.matching(message);
            ASSERT_EQ(logged.size(), 1u) << message;
            EXPECT_EQ(logged[0].severity, base::Severity::Error);
            EXPECT_NE(logged[0].text.find("stack traceback:"), std::string::npos) << logged[0].text;
        }
    }
}

TEST_F(Finalizers, AFailingFinalizerInHostCodeOutsideAnyCallIsLoggedNotRaised) {
    base::ConsoleCapture console;
    leaveFailingGarbage(env, "setmetatable", 2);
    lua_gc(env.state(), LUA_GCCOLLECT, 0);  // would reach the panic handler and abort
    EXPECT_EQ(console.count("finalizer 1"), 1u);
    EXPECT_EQ(console.count("finalizer 2"), 1u);
    // A finalizer that is a C function raising is protected the same way.
    env.run("setmetatable({}, {__gc = error})", "c finalizer");
    lua_gc(env.state(), LUA_GCCOLLECT, 0);
    EXPECT_EQ(env.run("return 1 + 1", "after")[0].asInteger(), 2);
}

TEST_F(Finalizers, WorkingFinalizersAndSetmetatableBehaveAsBefore) {
    const lua::Results results = env.run(
        "local seen = {}\n"
        "local mt = {__gc = function(t) seen[#seen + 1] = t.name end}\n"
        "local t = {name = 'first'}\n"
        "assert(setmetatable(t, mt) == t)\n"
        "setmetatable({name = 'second'}, mt)\n"  // the same metatable again: wrapped once
        "t = nil\n"
        "collectgarbage() collectgarbage()\n"
        "table.sort(seen)\n"
        "local locked = setmetatable({}, {__metatable = 'locked'})\n"
        "local ok, message = pcall(setmetatable, locked, {})\n"
        "local okType, typeMessage = pcall(setmetatable, {}, 5)\n"
        "return table.concat(seen, ','), ok, message, okType, typeMessage, "
        "       getmetatable(setmetatable({}, {__index = {x = 1}})).__index.x",
        "working");
    ASSERT_EQ(results.size(), 6u);
    EXPECT_EQ(results[0].asString(), "first,second");
    EXPECT_FALSE(results[1].asBoolean());
    EXPECT_EQ(results[2].asString(), "cannot change a protected metatable");
    EXPECT_FALSE(results[3].asBoolean());
    EXPECT_EQ(results[4].asString(), "bad argument #2 to 'setmetatable' (nil or table expected)");
    EXPECT_EQ(results[5].asInteger(), 1);
}

}  // namespace
