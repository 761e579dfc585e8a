// OverloadTest — overload sets chosen by the number and kinds of arguments, integer exactness.
#include <gtest/gtest.h>

#include <string>

#include "TestTypes.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;
using fixtures::Node;

// Binds sets of host functions under shared script names and checks which one a call picks. Most
// of the functions return a word or value that identifies them, so the result of an expression is
// enough to tell which overload ran. The fixture registers these sets for each case, and one case
// adds a class with overloaded constructors and methods. The remaining cases check the error texts
// for calls that fit nothing and for numbers that do not fit an int.
struct Util {};

std::string byCount0() { return "none"; }
std::string byCount1(int) { return "one"; }
std::string byCount2(int, int) { return "two"; }
std::string kindInteger(lua_Integer) { return "integer"; }
std::string kindNumber(double) { return "number"; }
std::string kindString(std::string_view) { return "string"; }
std::string kindNode(Node*) { return "node"; }
std::string kindTable(lua::Table) { return "table"; }
// Returns low unchanged as an integer, while the float version adds a half, so both the type and
// the value of the result reveal the choice.
int randomInt(int low, int) { return low; }
double randomFloat(double low, double) { return low + 0.5; }
int takesInt(int value) { return value; }
// The vector takes whatever arguments follow the first string, so this overload accepts any number
// of them, including none.
std::string wide(std::string, std::vector<lua::Value> rest) { return "rest " + std::to_string(rest.size()); }
std::string wide(std::string, int) { return "int"; }

class Overloads : public ::testing::Test {
protected:
    void SetUp() override {
        lua::Class<Node>(env, "Engine.Node");
        // The order is deliberately unhelpful: the number version of Kind comes before the integer
        // one, and the float version of Random before the integer one. Picking the first that fits
        // would send integers to the float functions.
        lua::Class<Util>(env, "KSFramework.Util")
            .staticMethod("Count", &byCount0)
            .staticMethod("Count", &byCount1)
            .staticMethod("Count", &byCount2)
            .staticMethod("Kind", &kindNode)
            .staticMethod("Kind", &kindString)
            .staticMethod("Kind", &kindNumber)
            .staticMethod("Kind", &kindInteger)
            .staticMethod("Kind", &kindTable)
            .staticMethod("Random", &randomFloat)
            .staticMethod("Random", &randomInt)
            .staticMethod("Int", &takesInt)
            .staticMethod("Wide", static_cast<std::string (*)(std::string, std::vector<lua::Value>)>(&wide))
            .staticMethod("Wide", static_cast<std::string (*)(std::string, int)>(&wide));
    }

    // Only for expressions that yield a string, since asString throws on other kinds.
    std::string call(const std::string& expression) { return eval(env, "return " + expression).asString(); }

    lua::Env env;
};

TEST_F(Overloads, PickedByNumberOfArguments) {
    EXPECT_EQ(call("KSFramework.Util.Count()"), "none");
    EXPECT_EQ(call("KSFramework.Util.Count(1)"), "one");
    EXPECT_EQ(call("KSFramework.Util.Count(1, 2)"), "two");
}

TEST_F(Overloads, PickedByKindOfArguments) {
    // Scripts get only the raw pointer, so this shared_ptr has to stay alive until the last call
    // that uses node.
    auto node = std::make_shared<Node>("n");
    env.globals().set("node", lua::Value(node.get()));
    struct Case {
        const char* arguments;
        const char* chosen;
    };
    const Case cases[] = {
        {"3", "integer"}, {"3.5", "number"}, {"'text'", "string"}, {"node", "node"}, {"{}", "table"},
    };
    for (const auto& c : cases) EXPECT_EQ(call(std::string("KSFramework.Util.Kind(") + c.arguments + ")"), c.chosen);
    // Integers prefer the integer overload, floats the float one, whatever the registration order.
    EXPECT_EQ(eval(env, "return KSFramework.Util.Random(1, 5)").type(), lua::Value::Type::Integer);
    // One float among the arguments is enough to rule out the integer version: 1.0 goes to the
    // float function, which returns 1.0 + 0.5 = 1.5.
    EXPECT_EQ(eval(env, "return KSFramework.Util.Random(1.0, 5)").asNumber(), 1.5);
    // Exact kinds beat the variadic catch-all.
    EXPECT_EQ(call("KSFramework.Util.Wide('a', 1)"), "int");
    // The first string is the fixed parameter, which leaves two values for the rest. With 'a'
    // alone the rest is empty, and the int overload does not fit because its second argument is
    // absent.
    EXPECT_EQ(call("KSFramework.Util.Wide('a', 'b', 'c')"), "rest 2");
    EXPECT_EQ(call("KSFramework.Util.Wide('a')"), "rest 0");
}

TEST_F(Overloads, InstanceMethodsAndConstructorsOverloadToo) {
    using fixtures::Counter;
    // The plus sign turns the captureless lambda into an ordinary function pointer. Its first
    // parameter receives the object, so it can stand in for a member function.
    lua::Class<Counter>(env, "KSFramework.Counter")
        .constructor<>()
        .constructor<int>()
        .method("Add", &Counter::add)
        .method("Add", +[](Counter& self, std::string_view text) { return self.add(static_cast<int>(text.size())); });
    // The counter starts at 1, adds 2 to make 3, then the string overload adds the length of
    // 'abc', giving 6.
    EXPECT_EQ(eval(env, "local c = KSFramework.Counter(1) c:Add(2) return c:Add('abc')").asInteger(), 6);
    EXPECT_EQ(eval(env, "return KSFramework.Counter():Add(1)").asInteger(), 1);
    try {
        // A string that does not read as a number fits neither the empty constructor nor the
        // integer one.
        env.run("KSFramework.Counter('x')", "test");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("candidates: Counter(), Counter(integer)"), std::string::npos)
            << error.what();
    }
}

TEST_F(Overloads, NoFitIsAnErrorListingTheCandidates) {
    try {
        env.run("KSFramework.Util.Count(1, 2, 3)", "test");
        FAIL();
    } catch (const lua::Error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("no overload of 'KSFramework.Util.Count' takes (integer, integer, integer)"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("Count(), Count(integer), Count(integer, integer)"), std::string::npos) << message;
    }
    // A failed choice is an ordinary Lua error, so pcall in the script catches it and returns
    // false and the message. No Kind function takes a boolean.
    const auto caught = env.run("return pcall(KSFramework.Util.Kind, true)", "test");
    EXPECT_FALSE(caught[0].asBoolean());
    EXPECT_NE(caught[1].asString().find("takes (boolean)"), std::string::npos) << caught[1].asString();
}

TEST_F(Overloads, IntegersMustBeExactAndFit) {
    // Conversion is lenient in form but strict in value: a float with no fraction and a string of
    // digits are both accepted as integers.
    EXPECT_EQ(eval(env, "return KSFramework.Util.Int(2.0)").asInteger(), 2);
    EXPECT_EQ(eval(env, "return KSFramework.Util.Int('12')").asInteger(), 12);
    struct Case {
        const char* argument;
        const char* problem;
    };
    // The ^ operator always yields a float in Lua. 2^40 is still a whole number that fits 64 bits,
    // so it fails only at the narrowing to int, whereas 2^70 fits no Lua integer at all. 1 << 40
    // reaches the same range check as a true integer.
    const Case cases[] = {
        {"2.5", "number has no integer representation"},
        {"2^40", "integer out of range"},  // an exact integer, too big for int
        {"2^70", "number has no integer representation"},
        {"1 << 40", "integer out of range"},
        {"'x'", "integer expected, got string"},
        {"nil", "integer expected, got nil"},
    };
    for (const auto& c : cases) {
        try {
            env.run(std::string("KSFramework.Util.Int(") + c.argument + ")", "test");
            // Records the failure and lets the loop go on, so one accepted argument does not hide
            // the results for the others.
            ADD_FAILURE() << c.argument;
        } catch (const lua::Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("bad argument #1 to 'KSFramework.Util.Int'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
