// MethodPassTest — many calls in one pass: a held method and others mixed,
// a failing call leaving the pass usable, and the stack as it was after.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/lua/BoundMethod.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "platform/lua/MethodPass.h"
#include "platform/lua/Value.h"

namespace {

// Makes several calls of bound Lua functions inside one MethodPass and checks the text they leave
// in their tables. The script functions append a name and an id to the seen field of the table
// they are called on, so the final string shows both which table each call got and in what order.
// Every pass lives in a block of its own, so that it has ended before the Lua stack is inspected.
class MethodPasses : public ::testing::Test {
protected:
    // The name is evaluated as an expression, so a dotted path such as log.seen works as well as a
    // plain global.
    lua::Value global(const std::string& name) { return env.run("return " + name, "chunk")[0]; }
    lua::BoundMethod bind(const std::string& function, const std::string& table) {
        return lua::BoundMethod(global(function).asFunction(), global(table).asTable());
    }

    void SetUp() override {
        // fail stands on the fourth line of this chunk, and the error test expects that line
        // number in the message, so adding a line above it breaks that test.
        env.run("log = { seen = '' }\n"
                "other = { seen = '' }\n"
                "function note(self, id, name) self.seen = self.seen .. name .. id .. ' ' end\n"
                "function fail(self, id) if id == 2 then error('bad ' .. id) end note(self, id, 'f') end\n",
                "setup");
    }

    lua::Env env;
};

TEST_F(MethodPasses, AHeldMethodAndOthersAreEachCalledWithTheirOwnTableInOrder) {
    const lua::BoundMethod held = bind("note", "log");
    const lua::BoundMethod another = bind("note", "other");
    // This value marks the bottom of the stack: after the pass, exactly one slot holding 99 must
    // remain.
    lua_pushinteger(env.state(), 99);  // the pass leaves what was below it alone
    {
        // The 2 matches the two arguments, id and name, that each call below passes after the
        // table.
        lua::MethodPass pass(2);
        pass.hold(held);
        pass.call(held, std::int32_t{1}, std::string("a"));
        pass.call(another, std::int32_t{2}, std::string("b"));
        pass.call(held, std::int32_t{3}, std::string("c"));
        pass.hold(another);  // only the first method held is kept
        pass.call(another, std::int32_t{4}, std::string("d"));
        pass.call(held, std::int32_t{5}, std::string("e"));
    }
    EXPECT_EQ(global("log.seen").asString(), "a1 c3 e5 ");
    EXPECT_EQ(global("other.seen").asString(), "b2 d4 ");
    ASSERT_EQ(lua_gettop(env.state()), 1);
    EXPECT_EQ(lua_tointeger(env.state(), 1), 99);
}

TEST_F(MethodPasses, AFailedCallOfTheHeldMethodThrowsAndTheNextCallsStillRun) {
    const lua::BoundMethod held = bind("fail", "log");
    {
        lua::MethodPass pass(1);
        pass.hold(held);
        // Ids 1 and 3 append f1 and f3, while 2 raises its error before it reaches note. Finding
        // f3 in the log proves that the held method outlived the failure.
        for (std::int32_t id = 1; id <= 3; ++id) {
            try {
                pass.call(held, id);
                // Reached only when the call did not throw, so it reports a missing error for id
                // 2.
                EXPECT_NE(id, 2) << "the call of id 2 fails";
            } catch (const lua::Error& error) {
                EXPECT_EQ(id, 2);
                EXPECT_EQ(std::string(error.message()), "[string \"setup\"]:4: bad 2");
            }
        }
    }
    EXPECT_EQ(global("log.seen").asString(), "f1 f3 ");
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

TEST_F(MethodPasses, AnEmptyMethodIsNeitherHeldNorCalled) {
    const lua::BoundMethod none;
    const lua::BoundMethod held = bind("note", "log");
    {
        lua::MethodPass pass(2);
        pass.hold(none);
        // Calling the empty method must neither throw nor write anything: the log ends up with y2
        // alone.
        pass.call(none, std::int32_t{1}, std::string("x"));
        pass.hold(held);
        pass.call(held, std::int32_t{2}, std::string("y"));
    }
    EXPECT_EQ(global("log.seen").asString(), "y2 ");
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

}  // namespace
