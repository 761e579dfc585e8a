// OperatorTest — class metamethods: arithmetic with the object on either
// side, overloads by operand kind, value equality replacing identity, unary
// operators, the listing's record, and the events a class may not take.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestTypes.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;

// Registers a small value type with operators and uses them from script expressions. The fixture
// binds it once for each case, with two functions under __mul so that the number may stand on
// either side. The cases then evaluate expressions, read the listing of the bound class, and try
// to register events that the binding refuses. Results come back to the host as plain integers,
// booleans or strings, read through the cents field or tostring.
struct Money {
    long long cents = 0;
};

class Operators : public ::testing::Test {
protected:
    void SetUp() override {
        // Seven metamethod registrations give six distinct names, because both __mul functions
        // join one overload set. The listing test counts on that number.
        lua::Class<Money>(env, "Test.Money")
            .constructor<long long>()
            .field("cents", &Money::cents)
            .metamethod("__add", [](Money a, Money b) { return Money{a.cents + b.cents}; })
            .metamethod("__mul", [](Money a, long long k) { return Money{a.cents * k}; })
            .metamethod("__mul", [](long long k, Money a) { return Money{a.cents * k}; })
            .metamethod("__unm", [](Money a) { return Money{-a.cents}; })
            .metamethod("__eq", [](Money a, Money b) { return a.cents == b.cents; })
            .metamethod("__lt", [](Money a, Money b) { return a.cents < b.cents; })
            .metamethod("__tostring", [](const Money& m) { return std::to_string(m.cents) + " cents"; });
    }
    lua::Env env;
};

TEST_F(Operators, OperandsOnEitherSideAndUnaryOnesReachTheirFunctions) {
    env.run("M = Test.Money a = M(150) b = M(25)", "money");
    EXPECT_EQ(eval(env, "return (a + b).cents").asInteger(), 175);
    // The object is on the left, so the overload taking the object first runs: 150 * 3 = 450. In
    // the next line the number comes first and the other overload gives 2 * 25 = 50.
    EXPECT_EQ(eval(env, "return (a * 3).cents").asInteger(), 450);
    EXPECT_EQ(eval(env, "return (2 * b).cents").asInteger(), 50);
    EXPECT_EQ(eval(env, "return (-a).cents").asInteger(), -150);
    // The sum and M(175) are separate objects, which Lua would call unequal without __eq. Lua
    // consults __eq only when the two operands are not already the same object.
    EXPECT_TRUE(eval(env, "return a + b == M(175)").asBoolean()) << "two objects, equal by value";
    EXPECT_FALSE(eval(env, "return a == b").asBoolean());
    EXPECT_TRUE(eval(env, "return b < a and not (a < b)").asBoolean());
    EXPECT_EQ(eval(env, "return tostring(b)").asString(), "25 cents");
}

TEST_F(Operators, OperandsThatFitNoOverloadAreAnErrorNamingTheCandidates) {
    try {
        // The string cannot be converted to a number, so neither (object, number) nor (number,
        // object) fits.
        env.run("return Test.Money(1) * 'lots'", "money");
        FAIL() << "no error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("no overload of 'Test.Money.__mul'"), std::string::npos)
            << error.what();
    }
}

TEST_F(Operators, TheListingRecordsThemAsOperators) {
    for (const lua::ApiClass& cls : lua::listApi(env)) {
        if (cls.name != "Test.Money") continue;
        // Counts names rather than functions: __mul is one member with two overloads, so the total
        // is 6 and not 7.
        int operators = 0;
        for (const lua::ApiMember& member : cls.members)
            if (member.kind == lua::MemberKind::Operator) {
                ++operators;
                if (member.name == "__mul") {
                    EXPECT_EQ(member.overloads.size(), 2u);
                }
            }
        EXPECT_EQ(operators, 6);
        return;
    }
    // Reached only if the loop ends without meeting the class, since the match returns early.
    // Without it, an absent class would pass unnoticed.
    FAIL() << "Test.Money is not listed";
}

TEST_F(Operators, TheBindingLayersOwnEventsAreRefused) {
    // The last entry is refused as well: it is a plain name without the two leading underscores of
    // a metamethod.
    for (const char* event : {"__index", "__newindex", "__gc", "__call", "__metatable", "__pairs", "add"})
        EXPECT_THROW(lua::Class<Money>(env, "Test.Money").metamethod(event, [](Money a) { return a.cents; }),
                     std::logic_error)
            << event;
    // The class still works after the refused registrations.
    EXPECT_EQ(eval(env, "return Test.Money(4).cents").asInteger(), 4);
}

}  // namespace
