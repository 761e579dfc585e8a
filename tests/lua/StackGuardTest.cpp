// StackGuardTest — a guard restores the stack however its scope ends, and in
// the test build a scope that ends normally but unbalanced stops the process.
#include "platform/lua/StackGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/lua/Env.h"

namespace {

TEST(StackGuard, AnExceptionLeavesTheStackAsItWas) {
    lua::Env env;
    lua_State* L = env.state();
    const int before = lua_gettop(L);
    EXPECT_THROW(
        {
            lua::StackGuard guard(L);
            lua_pushinteger(L, 1);
            lua_pushinteger(L, 2);
            throw std::runtime_error("leaving early");
        },
        std::runtime_error);
    EXPECT_EQ(lua_gettop(L), before);
}

TEST(StackGuardDeathTest, AnUnbalancedScopeIsFound) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            lua::Env env;
            lua::StackGuard guard(env.state());
            lua_pushnil(env.state());
        },
        "Lua stack left unbalanced: a scope began at height 0 and ended at 1");
}

}  // namespace
