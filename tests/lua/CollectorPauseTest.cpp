// CollectorPauseTest — the collector is still within the scope and runs
// again after it, unless it was stopped before.
#include "platform/lua/CollectorPause.h"

#include <gtest/gtest.h>

#include "TestTypes.h"

namespace {

using fixtures::eval;

bool running(lua::Env& env) { return eval(env, "return collectgarbage('isrunning')").asBoolean(); }

// Makes a table that only a weak table holds, then enough garbage for a
// running collector to finish several cycles; whether the table survived.
bool survivesGarbage(lua::Env& env) {
    env.run("weak = setmetatable({}, {__mode = 'v'}) weak[1] = {} for i = 1, 100000 do local t = {} end", "garbage");
    return eval(env, "return weak[1] ~= nil").asBoolean();
}

TEST(CollectorPause, HoldsTheCollectorForItsScopeOnly) {
    lua::Env env;
    {
        const lua::CollectorPause pause(env);
        EXPECT_FALSE(running(env));
        EXPECT_TRUE(survivesGarbage(env));
    }
    EXPECT_TRUE(running(env));
    EXPECT_FALSE(survivesGarbage(env));
}

TEST(CollectorPause, LeavesAStoppedCollectorStoppedAndADisposedEnvironmentAlone) {
    lua::Env env;
    env.run("collectgarbage('stop')", "stop");
    { const lua::CollectorPause pause(env); }
    EXPECT_FALSE(running(env));

    // The end of the scope does not touch the closed interpreter (the
    // sanitizer build sees any use of it).
    lua::Env closing;
    {
        const lua::CollectorPause pause(closing);
        closing.dispose();
    }
    EXPECT_TRUE(closing.disposed());
}

}  // namespace
