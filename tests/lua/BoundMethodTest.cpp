// BoundMethodTest — a function bound to its table: calls, errors, the
// references it owns, and staleness once the environment is gone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/lua/BoundMethod.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"
#include "platform/lua/Value.h"

namespace {

// Binds Lua functions to tables in a fresh environment for each test and checks what a call does
// to the Lua state and to the references behind it. SetUp defines a counter table and two
// functions that take it as self; bind() looks both up by name and joins them, and counted() reads
// the outcome back from Lua. Several tests end by checking that the stack top is 0, so a call or a
// refusal that leaves a value behind fails. Later tests drop the source handles, the method and
// the environment to see what still holds.
class BoundMethods : public ::testing::Test {
protected:
    // The name is pasted into a return statement, so a path such as counter.count or probe[1]
    // works as well as a plain global.
    lua::Value global(const std::string& name) { return env.run("return " + name, "chunk")[0]; }
    lua::BoundMethod bind(const std::string& function, const std::string& table) {
        return lua::BoundMethod(global(function).asFunction(), global(table).asTable());
    }
    lua_Integer counted() { return global("counter.count").asInteger(); }

    void SetUp() override {
        env.run("counter = { count = 0 }\n"
                "function bump(self) self.count = self.count + 1 end\n"
                "function fail(self) local function inner() error('broken ' .. self.count) end inner() end\n",
                "setup");
    }

    lua::Env env;
};

TEST_F(BoundMethods, CallsTheFunctionWithItsTableAndKeepsTheStack) {
    const lua::BoundMethod method = bind("bump", "counter");
    ASSERT_TRUE(method);
    method.call();
    method.call();
    EXPECT_EQ(counted(), 2);
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

TEST_F(BoundMethods, PassesHostArgumentsAfterItsTable) {
    env.run("function record(self, id, name, bytes, flag)\n"
            "  self.seen = string.format('%s %d %s %q %s', math.type(id), id, name, bytes, tostring(flag))\n"
            "end",
            "record");
    const lua::BoundMethod method = bind("record", "counter");
    method.call(std::int32_t{7}, std::string("login"), base::Bytes{'a', 0, 'b'}, true);
    // %q writes the zero byte as \0, so the text after it shows that bytes cross with their
    // length. math.type tells that 7 arrived as an integer and not as a float.
    EXPECT_EQ(global("counter.seen").asString(), "integer 7 login \"a\\0b\" true");
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

TEST_F(BoundMethods, ALuaErrorBecomesAnErrorWithMessageAndTraceback) {
    const lua::BoundMethod method = bind("fail", "counter");
    try {
        method.call();
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_EQ(std::string(error.message()), "[string \"setup\"]:3: broken 0");
        EXPECT_NE(error.traceback().find("inner"), std::string::npos);
    }
    EXPECT_EQ(lua_gettop(env.state()), 0);
    bind("bump", "counter").call();
    EXPECT_EQ(counted(), 1) << "the environment stays usable";
}

TEST_F(BoundMethods, OwnsItsReferencesApartFromTheHandlesItWasMadeFrom) {
    lua::Function function = global("bump").asFunction();
    lua::Table table = global("counter").asTable();
    lua::BoundMethod method(function, table);
    function.dispose();
    table.dispose();
    method.call();
    EXPECT_EQ(counted(), 1);

    // Moving hands the references over; reset releases the table for collection.
    lua::BoundMethod moved = std::move(method);
    EXPECT_TRUE(method.empty());
    EXPECT_THROW(method.call(), lua::StaleHandle);
    // probe holds the table weakly and the global is cleared, so moved is the last strong holder.
    // A full collection empties probe[1] only once that reference is gone too, which is what
    // reset() brings about.
    env.run("probe = setmetatable({}, { __mode = 'v' })\n"
            "probe[1] = counter\n"
            "counter = nil\n"
            "collectgarbage()",
            "chunk");
    EXPECT_FALSE(global("probe[1]").isNil()) << "the method keeps its table alive";
    moved.reset();
    env.run("collectgarbage()", "chunk");
    EXPECT_TRUE(global("probe[1]").isNil());
}

TEST_F(BoundMethods, EmptyFunctionsAndTables) {
    // The function alone decides emptiness: without one the call throws, while a missing table, as
    // below, just passes nil as self.
    const lua::BoundMethod none(lua::Function(), global("counter").asTable());
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);
    EXPECT_THROW(none.call(), lua::StaleHandle);

    env.run("function isNil(self) assert(self == nil, 'self is ' .. tostring(self)) end", "chunk");
    EXPECT_NO_THROW(lua::BoundMethod(global("isNil").asFunction(), lua::Table()).call());
}

TEST_F(BoundMethods, AfterTheEnvironmentIsDisposedItIsStaleAndNeverTouchesIt) {
    lua::BoundMethod method = bind("bump", "counter");
    env.dispose();
    EXPECT_FALSE(method);
    // Stale and empty differ. The method tests false because its environment is gone, but it was
    // neither reset nor moved from, so empty() stays false.
    EXPECT_FALSE(method.empty());
    EXPECT_THROW(method.call(), lua::StaleHandle);
    EXPECT_NO_THROW(method.reset());
}

TEST_F(BoundMethods, HandlesOfTwoEnvironmentsAreRefused) {
    lua::Env second;
    const lua::Table foreign = second.run("return {}", "chunk")[0].asTable();
    // The constructor itself refuses the pair, before any call, and both stacks must be left as
    // they were.
    EXPECT_THROW(lua::BoundMethod(global("bump").asFunction(), foreign), lua::Error);
    EXPECT_EQ(lua_gettop(env.state()), 0);
    EXPECT_EQ(lua_gettop(second.state()), 0);
}

}  // namespace
