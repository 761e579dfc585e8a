// CallbackTest — Lua functions as host callbacks of each shape, and back.
#include "platform/lua/Callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "TestTypes.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"

namespace {

using fixtures::eval;
using fixtures::Node;

// A host class that stores the callbacks scripts give it, as UI lists and
// script-settable click slots do.
struct Widgets {
    // These statics outlive the environment of each test, so a script function stored here would
    // stay behind as a stale callback if the fixture did not clear it.
    static inline std::function<void()> action;
    static inline std::function<void(std::string)> onText;
    static inline std::function<void(int, Node*)> renderer;
    static inline std::function<std::string(int)> provider;
    // The numeric shapes no host member uses.
    static inline std::function<void(double)> onValue;
    static inline std::function<double(double, double)> combine;
    static void setAction(std::function<void()> f) { action = std::move(f); }
    static void setOnText(std::function<void(std::string)> f) { onText = std::move(f); }
    static void setRenderer(std::function<void(int, Node*)> f) { renderer = std::move(f); }
    static void setProvider(std::function<std::string(int)> f) { provider = std::move(f); }
    // Assigning {} empties a std::function and destroys what it captured, which releases the
    // reference to a Lua function it may hold.
    static void reset() { action = {}, onText = {}, renderer = {}, provider = {}, onValue = {}, combine = {}; }
};

class Callbacks : public ::testing::Test {
protected:
    void SetUp() override {
        Widgets::reset();
        // Registered without members, just to give Node a script name: the listing test expects
        // SetRenderer to show Engine.Node as its argument.
        lua::Class<Node>(env, "Engine.Node");
        lua::Class<Widgets>(env, "UI.Widgets")
            .staticMethod("SetAction", &Widgets::setAction)
            .staticMethod("SetOnText", &Widgets::setOnText)
            .staticMethod("SetRenderer", &Widgets::setRenderer)
            .staticMethod("SetProvider", &Widgets::setProvider)
            .staticField("Action", &Widgets::action)
            .staticField("OnValue", &Widgets::onValue)
            .staticField("Combine", &Widgets::combine);
    }
    // Runs before the env member is destroyed, so stored callbacks let go of their Lua functions
    // while the environment still exists, unless the test disposed of it itself.
    void TearDown() override { Widgets::reset(); }

    lua::Env env;
};

TEST_F(Callbacks, EachShapeCallsTheLuaFunction) {
    env.run("calls = {}\n"
            "UI.Widgets.SetAction(function() calls[#calls + 1] = 'action' end)\n"
            "UI.Widgets.SetOnText(function(s) calls[#calls + 1] = 'text ' .. s end)\n"
            "UI.Widgets.SetRenderer(function(i, node) calls[#calls + 1] = i .. ' ' .. node:GetName() end)\n"
            "UI.Widgets.SetProvider(function(i) return 'ui://item' .. i end)",
            "test");
    // Adds to the class that SetUp registered. The renderer looks GetName up when it is called,
    // not when it is defined, so adding the method after the script has run is early enough.
    lua::Class<Node>(env, "Engine.Node").method("GetName", &Node::name);
    auto node = std::make_shared<Node>("row");
    Widgets::action();
    Widgets::onText("hello");
    Widgets::renderer(2, node.get());
    EXPECT_EQ(Widgets::provider(7), "ui://item7");
    const lua::Table calls = eval(env, "return calls").asTable();
    EXPECT_EQ(calls.get(1).asString(), "action");
    EXPECT_EQ(calls.get(2).asString(), "text hello");
    // The index stays an integer on its way into Lua; a float would be joined as 2.0 and give '2.0
    // row'.
    EXPECT_EQ(calls.get(3).asString(), "2 row");
}

TEST_F(Callbacks, TheNumericShapesPassAndReturnNumbers) {
    env.run("seen = {}\n"
            "UI.Widgets.OnValue = function(v) seen[#seen + 1] = v end\n"
            "UI.Widgets.Combine = function(a, b) return a * 10 + b end",
            "test");
    Widgets::onValue(0.25);
    Widgets::onValue(-3.0);
    // 1.5 * 10 + 2.0 = 17.0, so swapped arguments would show, as they would give 21.5.
    EXPECT_DOUBLE_EQ(Widgets::combine(1.5, 2.0), 17.0);
    const lua::Table seen = eval(env, "return seen").asTable();
    EXPECT_DOUBLE_EQ(seen.get(1).asNumber(), 0.25);
    EXPECT_DOUBLE_EQ(seen.get(2).asNumber(), -3.0);
    // A result that is no number is the caller's error, not a zero.
    env.run("UI.Widgets.Combine = function(a, b) return 'many' end", "test");
    EXPECT_THROW(Widgets::combine(1, 2), lua::Error);
    // Pushed back, each is the script's own function.
    EXPECT_TRUE(eval(env, "local f = function() end UI.Widgets.OnValue = f return UI.Widgets.OnValue == f").asBoolean());
}

TEST_F(Callbacks, TheListingNamesEachShapeByItsArgumentsAndResult) {
    // Flattens the listing to one type text per member name. A field gives its own type; a method
    // gives the first parameter of its first overload, which is the callback, since each setter
    // here takes just that.
    std::map<std::string, std::string> types;
    for (const lua::ApiClass& cls : lua::listApi(env))
        for (const lua::ApiMember& member : cls.members)
            types[member.name] = member.overloads.empty() ? member.type : member.overloads[0].parameters.at(0);
    EXPECT_EQ(types["SetAction"], "function()");
    EXPECT_EQ(types["SetOnText"], "function(string)");
    EXPECT_EQ(types["SetRenderer"], "function(integer, Engine.Node)");
    EXPECT_EQ(types["SetProvider"], "function(integer) -> string");
    EXPECT_EQ(types["OnValue"], "function(number)");
    EXPECT_EQ(types["Combine"], "function(number, number) -> number");
}

TEST_F(Callbacks, ErrorsAndBadResultsReachTheCaller) {
    env.run("UI.Widgets.SetAction(function() error('clicked wrong') end)\n"
            "UI.Widgets.SetProvider(function(i) return nil end)",
            "test");
    try {
        Widgets::action();
        FAIL();
    } catch (const lua::Error& error) {
        // Lua's error() puts the chunk position before the text, so the test searches for the text
        // instead of comparing the whole message.
        EXPECT_NE(std::string(error.message()).find("clicked wrong"), std::string::npos);
    }
    // Here the script itself runs without an error. The failure comes afterwards, when nil has to
    // become the std::string that the callback's shape promises, and the message names both types.
    try {
        Widgets::provider(1);
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("bad result from 'Lua callback' (string expected, got nil)"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(Callbacks, ACallbackOutlivingItsEnvironmentIsAnErrorNotACrash) {
    env.run("UI.Widgets.SetOnText(function(s) end)", "test");
    env.dispose();
    // The std::function is still set after the dispose, so testing it would not reveal the lost
    // environment; the call has to report that.
    EXPECT_THROW(Widgets::onText("late"), lua::StaleHandle);
}

TEST_F(Callbacks, NilClearsAndTheLuaFunctionComesBackAsItself) {
    env.run("f = function() end UI.Widgets.Action = f", "test");
    // Lua compares functions by identity, so this holds only if the slot gives back the very
    // function f and not a new wrapper around it.
    EXPECT_TRUE(eval(env, "return UI.Widgets.Action == f").asBoolean());
    env.run("UI.Widgets.Action = nil", "test");
    // Nil becomes an empty std::function, so host code can test the slot before it calls.
    EXPECT_FALSE(Widgets::action);
}

TEST_F(Callbacks, AHostCallbackCrossesAsACallableLuaFunction) {
    int clicks = 0;
    // The lambda refers to a local of this test, so it must not be called once the body has ended;
    // TearDown clears the slot.
    Widgets::action = [&clicks] { ++clicks; };
    // Reading the slot gives Lua something it can call, twice here. The same value is then written
    // back, which must restore the host function and not wrap it once more.
    env.run("local a = UI.Widgets.Action a() a() UI.Widgets.Action = a", "test");
    EXPECT_EQ(clicks, 2);
    Widgets::action();  // still the host's own function, not a Lua wrapper
    EXPECT_EQ(clicks, 3);
}

TEST_F(Callbacks, InvokeConvertsArgumentsAndTheResult) {
    const lua::Function f = eval(env, "return function(a, b) return a .. b end").asFunction();
    // Lua's .. turns the integer 2 into text, giving x2. The same result has no integer form, so
    // asking for an int below throws.
    EXPECT_EQ(lua::invoke<std::string>(f, std::string("x"), 2), "x2");
    EXPECT_THROW(lua::invoke<int>(f, std::string("x"), 2), lua::Error);
}

}  // namespace
