// ValueTest — host values crossing into Lua and back.
#include "platform/lua/Value.h"

#include <gtest/gtest.h>

#include "platform/lua/Env.h"
#include "platform/lua/Error.h"

namespace {

// Passes host values through Lua functions and checks that their kind, content or identity is
// unchanged on return. It also checks the conversions made on the host side alone, which refuse to
// change a value's kind except between whole numbers and floats.
TEST(Value, KindsSurviveTheRoundTripThroughLua) {
    lua::Env env;
    const lua::Function identity = env.run("return function(...) return ... end", "chunk")[0].asFunction();
    const lua::Value values[] = {nullptr, true, 42, -7.25, "text", base::Bytes{0, 255, 7}};
    for (const auto& value : values) {
        const auto back = identity.call({value});
        // Returning the varargs gives back as many values as went in, so even nil must arrive as
        // one result and not as an empty list.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0], value) << value.typeName();
        // Compares the type separately, so that a value which compares equal but changed its kind
        // on the way is still found.
        EXPECT_EQ(back[0].type(), value.type()) << value.typeName();
    }
    EXPECT_EQ(lua::Value(base::Bytes{0, 255}).asBytes(), (base::Bytes{0, 255}));
}

TEST(Value, ConversionsAreStrictAboutKinds) {
    EXPECT_EQ(lua::Value(4.0).asInteger(), 4);
    EXPECT_EQ(lua::Value(4).asNumber(), 4.0);
    EXPECT_THROW(lua::Value(4.5).asInteger(), lua::Error);
    // A string of digits is not taken as an integer here.
    EXPECT_THROW(lua::Value("4").asInteger(), lua::Error);
    EXPECT_THROW(lua::Value(4).asString(), lua::Error);
    EXPECT_THROW(lua::Value().asTable(), lua::Error);
    EXPECT_FALSE(lua::Value().truthy());
    EXPECT_FALSE(lua::Value(false).truthy());
    // As in Lua, only nil and false are false; zero counts as true.
    EXPECT_TRUE(lua::Value(0).truthy());
}

TEST(Value, OtherLuaValuesGoBackUnchanged) {
    lua::Env env;
    const auto results = env.run("co = coroutine.create(function() end) return co", "chunk");
    ASSERT_EQ(results[0].type(), lua::Value::Type::Other);
    // The coroutine is kept in the global co, so this function can test whether the value handed
    // back is the very same one.
    const lua::Function same = env.run("return function(x) return x == co end", "chunk")[0].asFunction();
    EXPECT_TRUE(same.call({results[0]})[0].asBoolean());
}

TEST(Value, TablesCompareByIdentity) {
    lua::Env env;
    const auto results = env.run("local t = {} return t, t, {}", "chunk");
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FALSE(results[0] == results[2]);
}

}  // namespace
