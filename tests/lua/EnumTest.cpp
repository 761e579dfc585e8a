// EnumTest — enumerations as integer tables with From.
#include "platform/lua/Enum.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestTypes.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;

// Checks that a C++ enumeration registered with Lua becomes a table of integers, plus a From
// function that turns a number or a name into a value. The fixture also registers a host function
// taking the enumeration, so values are followed from the Lua table back into C++. The values 0
// and 3 leave a gap, which gives From integers that are in range but not registered.
enum class XluaEventType { LoginSuccess = 0, Logout = 3 };

struct Events {
    // Starts as Logout so that firing LoginSuccess is a visible change.
    static inline XluaEventType last = XluaEventType::Logout;
    static void fire(XluaEventType type) { last = type; }
};

class Enums : public ::testing::Test {
protected:
    void SetUp() override {
        lua::Enum<XluaEventType>(env, "KSFramework.XluaEventType")
            .value("LoginSuccess", XluaEventType::LoginSuccess)
            .value("Logout", XluaEventType::Logout);
        lua::Class<Events>(env, "KSFramework.Events").staticMethod("Fire", &Events::fire);
    }

    lua::Env env;
};

TEST_F(Enums, NamesAreIntegerValues) {
    EXPECT_EQ(eval(env, "return KSFramework.XluaEventType.LoginSuccess").asInteger(), 0);
    EXPECT_EQ(eval(env, "return KSFramework.XluaEventType.Logout").asInteger(), 3);
    env.run("KSFramework.Events.Fire(KSFramework.XluaEventType.LoginSuccess)", "test");
    EXPECT_EQ(Events::last, XluaEventType::LoginSuccess);
}

TEST_F(Enums, FromConvertsANumberOrAName) {
    struct Case {
        const char* argument;
        lua_Integer value;
    };
    // A float with a whole value, such as 3.0, counts as the integer 3; 0.5 is refused in the next
    // test.
    const Case cases[] = {{"0", 0}, {"3", 3}, {"3.0", 3}, {"'Logout'", 3}, {"'LoginSuccess'", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(eval(env, std::string("return KSFramework.XluaEventType.From(") + c.argument + ")").asInteger(),
                  c.value)
            << c.argument;
}

TEST_F(Enums, FromRefusesWhatIsNoValueOrName) {
    struct Case {
        const char* argument;
        const char* message;
    };
    // 1 lies in the gap between 0 and 3, and 'From' is a key of the table but not an enumerator's
    // name.
    const Case cases[] = {
        {"1", "1 is not a value of KSFramework.XluaEventType"},
        {"0.5", "0.5 is not a value of KSFramework.XluaEventType"},
        {"'Unknown'", "'Unknown' is not a name of KSFramework.XluaEventType"},
        {"'From'", "'From' is not a name of KSFramework.XluaEventType"},
        {"{}", "is not a value of KSFramework.XluaEventType"},
    };
    for (const auto& c : cases) {
        const auto results = env.run(std::string("return pcall(KSFramework.XluaEventType.From, ") + c.argument + ")",
                                     "test");
        EXPECT_FALSE(results[0].asBoolean()) << c.argument;
        EXPECT_NE(results[1].asString().find(c.message), std::string::npos) << results[1].asString();
    }
}

TEST_F(Enums, RegisteringAgainExtendsTheSameTable) {
    // 9 is registered on top of the table from SetUp, so 3 must still convert afterwards.
    lua::Enum<XluaEventType>(env, "KSFramework.XluaEventType").value("Late", static_cast<XluaEventType>(9));
    EXPECT_EQ(eval(env, "return KSFramework.XluaEventType.From('Late')").asInteger(), 9);
    EXPECT_EQ(eval(env, "return KSFramework.XluaEventType.From(3)").asInteger(), 3);
    // A value called From would collide with the conversion function, so registration throws a
    // logic_error on the host side.
    EXPECT_THROW(lua::Enum<XluaEventType>(env, "KSFramework.XluaEventType").value("From", XluaEventType::Logout),
                 std::logic_error);
}

}  // namespace
