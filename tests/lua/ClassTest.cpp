// ClassTest — class registration: statics, methods, fields, properties, constructors, bases.
#include "platform/lua/Class.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "TestTypes.h"
#include "platform/lua/Error.h"
#include "platform/lua/ScriptNames.h"

namespace {

using fixtures::Counter;
using fixtures::eval;
using fixtures::Node;
using fixtures::Settings;
using fixtures::Sprite;

// Registers small host types with an environment, drives them from Lua and checks the outcome in
// the script and on the host object. The free functions here become static methods and a factory
// constructor of Counter in the Classes fixture, while Settings supplies static variables.
// Registration has to come first for classes a script names, since it puts their tables in place;
// then a script constructs, calls or assigns, and the test looks at the C++ side. The statics of
// Settings are shared between tests, so the fixtures set or clear the ones they use. Later tests
// cover class names, value copies and inheritance.
int sum(int a, int b) { return a + b; }
// A factory constructor: a labelled counter, beside the plain constructors.
lua::Owned<Counter> labelled(std::string label, int start) {
    auto made = std::make_shared<Counter>(start);
    made->label = std::move(label);
    // The local pointer goes away on return, so the script's handle is left as the last owner and
    // a collection can destroy the counter.
    return {made};
}
std::shared_ptr<Counter> makeCounter(int start) { return std::make_shared<Counter>(start); }
lua::Results split(std::string_view text) {
    // Cuts at the first space: in 'hello world' it is at index 5, which gives 'hello' and 'world'
    // as two separate Lua results.
    const auto space = text.find(' ');
    return {std::string(text.substr(0, space)), std::string(text.substr(space + 1))};
}
// The vector takes all arguments after the separator, a trailing nil included. Strings are added
// as they are and other values by their type name, so '+' with 'a', 'b', 1, nil gives
// a+b+integer+nil.
std::string join(const std::string& separator, std::vector<lua::Value> rest) {
    std::string joined;
    for (const auto& value : rest) {
        // Tests the text so far and not the position, which keeps a separator from standing at the
        // front.
        if (!joined.empty()) joined += separator;
        joined += value.type() == lua::Value::Type::String ? value.asString() : value.typeName();
    }
    return joined;
}

class Classes : public ::testing::Test {
protected:
    void SetUp() override {
        // These variables keep what an earlier test wrote, so they get known values before each
        // test.
        Settings::EditorEnableHotUpdate = false;
        Settings::StageFileName = "stage";
        Settings::Instance = nullptr;
        // The three constructors share one call and are told apart by their arguments: none, an
        // int, or a string and an int. The + before a lambda turns it into a plain function
        // pointer. Mind the case of the names: 'value' is the field, whose writes run the hook
        // valueWritten, while 'Value' is a property that goes through get and set.
        lua::Class<Counter>(env, "KSFramework.Counter")
            .constructor<>()
            .constructor<int>()
            .constructor(&labelled)
            .method("Add", &Counter::add)
            .method("Twice", +[](Counter& self) { return self.value * 2; })
            .field("label", &Counter::label)
            .field("value", &Counter::value, &Counter::valueWritten)
            .property("Value", &Counter::get, &Counter::set)
            .property("Doubled", +[](const Counter& self) { return self.value * 2; })
            .staticMethod("Sum", &sum)
            .staticMethod("Make", &makeCounter)
            .staticMethod("Split", &split)
            .staticMethod("Join", &join);
        // Stage reads and writes the same variable as StageFileName, but its setter adds a prefix:
        // writing 'x' stores 'stage/x', and that is also what a later read returns. This shows
        // that the setter ran and the variable was not assigned directly.
        lua::Class<Settings>(env, "KSFramework.Settings")
            .staticField("EditorEnableHotUpdate", &Settings::EditorEnableHotUpdate)
            .staticField("StageFileName", &Settings::StageFileName)
            .staticField("Instance", &Settings::Instance)
            .staticProperty(
                "Stage", +[] { return Settings::StageFileName; },
                +[](std::string name) { Settings::StageFileName = "stage/" + name; });
    }

    lua::Env env;
};

TEST_F(Classes, StaticsOnTheClassTableAndMethodsWithColon) {
    EXPECT_EQ(eval(env, "return KSFramework.Counter.Sum(2, 3)").asInteger(), 5);
    // 10 + 5 + 1 = 16. eval hands back the first result, so the value of Twice is not looked at
    // here; the next line checks it alone.
    EXPECT_EQ(eval(env, "local c = KSFramework.Counter(10) c:Add(5) return c:Add(1), c:Twice()").asInteger(), 16);
    EXPECT_EQ(env.run("local c = KSFramework.Counter(4) return c:Twice()", "test")[0].asInteger(), 8);
    try {
        // With a dot instead of a colon, the number 5 lands in the place of self. The error has to
        // name the method and hint at the colon.
        env.run("local c = KSFramework.Counter() return c.Add(5)", "test");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("bad self for 'KSFramework.Counter.Add'"), std::string::npos)
            << error.what();
        EXPECT_NE(std::string(error.what()).find("call methods with ':'"), std::string::npos);
    }
}

TEST_F(Classes, StaticFieldsAreTheHostVariablesThemselves) {
    env.run("KSFramework.Settings.EditorEnableHotUpdate = true "
            "KSFramework.Settings.StageFileName = 'other' "
            "KSFramework.Settings.Instance = KSFramework.Counter(7)",
            "test");
    EXPECT_TRUE(Settings::EditorEnableHotUpdate);
    EXPECT_EQ(Settings::StageFileName, "other");
    ASSERT_TRUE(Settings::Instance);
    EXPECT_EQ(Settings::Instance->value, 7);

    // Now the other direction: the host changes its variables after the script wrote them, and Lua
    // must see the new values, so a copy taken at registration or at the write would fail.
    Settings::StageFileName = "changed by host";
    Settings::Instance->value = 8;
    EXPECT_EQ(eval(env, "return KSFramework.Settings.StageFileName").asString(), "changed by host");
    EXPECT_EQ(eval(env, "return KSFramework.Settings.Instance.Value").asInteger(), 8);

    env.run("KSFramework.Settings.Stage = 'x'", "test");
    EXPECT_EQ(Settings::StageFileName, "stage/x");
}

TEST_F(Classes, FieldsAndPropertiesReadAndWriteTheObject) {
    const auto results = env.run(
        "local c = KSFramework.Counter(3) c.label = 'hp' c.Value = c.Value + 1 return c, c.label, c.Value, c.Doubled",
        "test");
    // The script's local is gone, so the handle in results[0] is what keeps the counter alive
    // while the test uses this plain pointer.
    Counter* counter = results[0].asObject<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->label, "hp");
    EXPECT_EQ(counter->value, 4);
    EXPECT_EQ(results[2].asInteger(), 4);
    EXPECT_EQ(results[3].asInteger(), 8);
}

TEST_F(Classes, BadWritesAreErrorsThatLeaveTheOldValue) {
    // c is a global because each write below runs in a chunk of its own and has to find the same
    // object.
    env.run("c = KSFramework.Counter(3) c.label = 'kept'", "test");
    const char* writes[] = {
        "c.Value = 'three'",       // wrong kind
        "c.Value = 2.5",           // no integer representation
        "c.Doubled = 1",           // read-only property
        "c.Add = 1",               // a method
        "c.Unknown = 1",           // nothing to write to
        "c.label = {}",            // wrong kind for a field
        "KSFramework.Settings.Nothing = 1",
        "KSFramework.Settings.EditorEnableHotUpdate = 'yes'",
    };
    // One run per write, so that an error in one does not skip those after it.
    for (const char* write : writes) EXPECT_THROW(env.run(write, "test"), lua::Error) << write;
    EXPECT_EQ(eval(env, "return c.Value").asInteger(), 3);
    EXPECT_EQ(eval(env, "return c.label").asString(), "kept");
    EXPECT_FALSE(Settings::EditorEnableHotUpdate);
    // Reading an unknown member gives nil, although writing one is an error.
    EXPECT_TRUE(eval(env, "return c.Unknown").isNil());
}

TEST_F(Classes, AFieldsWriteHookRunsOnceAfterEachScriptWriteThatIsStored) {
    auto shared = std::make_shared<Counter>(1);
    // The host keeps its shared_ptr to look at the counter and at the values the hook recorded.
    env.globals().set("c", lua::Value(shared.get()));
    env.run("c.value = 3 c.value = c.value + 2", "test");
    EXPECT_EQ(shared->value, 5);
    EXPECT_EQ(shared->seenByHook, (std::vector<int>{3, 5})) << "one call per write, each after the store";

    for (const char* refused : {"c.value = 'three'", "c.value = 2.5"})
        EXPECT_THROW(env.run(refused, "test"), lua::Error) << refused;
    // The property setter and Add change the same number, 7 + 1 = 8, but do not pass through the
    // field, so the hook's record stays at 3 and 5.
    env.run("local read = c.value c.Value = 7 c:Add(1)", "test");
    EXPECT_EQ(shared->value, 8);
    EXPECT_EQ(shared->seenByHook, (std::vector<int>{3, 5})) << "nor for refused writes, reads, or other members";
}

TEST_F(Classes, ScriptMadeObjectsBelongToTheirHandle) {
    // The tests compare with this starting count instead of zero, so counters that are alive for
    // other reasons do not matter.
    const int before = Counter::alive;
    env.run("local made = KSFramework.Counter(1)", "test");
    EXPECT_EQ(Counter::alive, before + 1);
    // The chunk has ended and its local with it, so nothing in Lua refers to the counter any more
    // and a collection destroys it.
    env.run("collectgarbage() collectgarbage()", "test");
    EXPECT_EQ(Counter::alive, before);

    auto shared = std::make_shared<Counter>(5);
    const lua::Function keep = eval(env, "return function(c) kept = c end").asFunction();
    // Only a plain pointer is passed, yet the script's handle must take a share in the ownership;
    // that shows once the host's own shared_ptr is reset.
    keep.call({lua::Value(shared.get())});
    shared.reset();
    EXPECT_EQ(Counter::alive, before + 1);  // the script's handle still owns it
    EXPECT_EQ(eval(env, "return kept.Value").asInteger(), 5);
}

TEST_F(Classes, AFactoryConstructorIsOneMoreOverloadOwnedByItsHandle) {
    const int before = Counter::alive;
    // A string and an int select the factory, which sets the label to 'hero' and the value to 4.
    // The single int on the next line still selects the plain constructor.
    EXPECT_EQ(eval(env, "local c = KSFramework.Counter('hero', 4) return c.label .. c.Value").asString(), "hero4");
    EXPECT_EQ(eval(env, "return KSFramework.Counter(3).Value").asInteger(), 3);
    env.run("collectgarbage() collectgarbage()", "test");
    EXPECT_EQ(Counter::alive, before);
}

TEST_F(Classes, TheRegisteredNameIsTheClassNameEverywhere) {
    // Recorded once registered: another environment's messages and records use it too.
    const lua::ScriptName* recorded = lua::ScriptNames::find("KSFramework.Counter");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->type, typeid(Counter));
    lua::Env other;
    lua::Class<Settings>(other, "KSFramework.Settings").staticMethod("Take", +[](Counter&) {});
    const std::string message = eval(other, "return select(2, pcall(KSFramework.Settings.Take, 1))").asString();
    EXPECT_NE(message.find("KSFramework.Counter expected"), std::string::npos) << message;
}

TEST_F(Classes, AnObjectPushedTwiceIsTheSameUserdata) {
    auto shared = std::make_shared<Counter>(1);
    const lua::Function same = eval(env, "return function(a, b) return rawequal(a, b) end").asFunction();
    // rawequal ignores any __eq metamethod, so it is true only for one and the same userdata, even
    // though one argument comes from a shared_ptr and the other from a plain pointer.
    EXPECT_TRUE(same.call({lua::Value(shared), lua::Value(shared.get())})[0].asBoolean());
    EXPECT_TRUE(eval(env, "local c = KSFramework.Counter.Make(1) return c == c").asBoolean());
}

TEST_F(Classes, SeveralResultsAndTrailingValueArrays) {
    const auto parts = env.run("return KSFramework.Counter.Split('hello world')", "test");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].asString(), "world");
    EXPECT_EQ(eval(env, "return KSFramework.Counter.Join('+', 'a', 'b', 1, nil)").asString(), "a+b+integer+nil");
    // With nothing after the separator, the trailing vector is empty and so is the text.
    EXPECT_EQ(eval(env, "return KSFramework.Counter.Join('+')").asString(), "");
}

TEST_F(Classes, RegisteringAgainAddsAndConflictsAreRefused) {
    // The same type under the same name reopens the class, and the members from SetUp remain.
    lua::Class<Counter>(env, "KSFramework.Counter").method("Get", &Counter::get);
    EXPECT_EQ(eval(env, "return KSFramework.Counter(9):Get()").asInteger(), 9);
    // A type keeps its first name, and a member name can be used once in a class: Value is already
    // a property and label already a field. Each refusal throws std::logic_error and must leave
    // the stack as it was.
    EXPECT_THROW(lua::Class<Counter>(env, "KSFramework.Other"), std::logic_error);
    EXPECT_THROW(lua::Class<Counter>(env, "KSFramework.Counter").field("Value", &Counter::value), std::logic_error);
    EXPECT_THROW(lua::Class<Counter>(env, "KSFramework.Counter").method("label", &Counter::get), std::logic_error);
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

// Types no other test registers: one is pushed before its registration.
struct Late {};
// Takes the opposite order to Late: registered first, and only then is an object made.
struct Early {};

TEST(ClassNames, AnObjectsMetatableNamesItsClassBeforeAndAfterRegistration) {
    lua::Env env;
    // Lua's getmetatable returns the __metatable field when there is one, so the script gets the
    // class name as a string and not the metatable itself.
    const lua::Function metatableOf = eval(env, "return function(object) return getmetatable(object) end").asFunction();
    const auto late = std::make_shared<Late>();
    const std::string unregistered = metatableOf.call({lua::Value(late)})[0].asString();
    EXPECT_NE(unregistered.find("Late"), std::string::npos) << unregistered;  // its C++ name for now
    // The metatable for Late exists by now, because an object was pushed above, so registration
    // has to rename it.
    lua::Class<Late>(env, "Test.Late");
    EXPECT_EQ(metatableOf.call({lua::Value(late)})[0].asString(), "Test.Late");
    lua::Class<Early>(env, "Test.Early").constructor<>();
    EXPECT_EQ(eval(env, "return getmetatable(Test.Early())").asString(), "Test.Early");
    EXPECT_EQ(lua_gettop(env.state()), 0);
}

// A value type: crosses as a copy, the way vectors and colours do.
struct Vec2 {
    double x = 0, y = 0;
};
struct Body {
    Vec2 position{1, 2};
    // Returns a reference, but the script still gets a copy, so writing to the result does not
    // move the body.
    const Vec2& where() const { return position; }
    void moveTo(Vec2 to) { position = to; }
};

TEST(ValueTypes, CrossAsCopies) {
    lua::Env env;
    lua::Class<Vec2>(env, "Engine.Vec2").constructor<>().field("x", &Vec2::x).field("y", &Vec2::y);
    lua::Class<Body>(env, "Engine.Body")
        .constructor<>()
        .field("position", &Body::position)
        .method("Where", &Body::where)
        .method("MoveTo", &Body::moveTo);
    const auto results = env.run(
        "local b = Engine.Body()\n"
        "local p = b:Where() p.x = 10\n"            // a copy: the body keeps its position
        "local q = b.position q.y = 20\n"           // a field read is a copy too
        "local to = Engine.Vec2() to.x = 5 b:MoveTo(to) to.x = 6\n"
        "return b.position.x, b.position.y, p.x",
        "test");
    // The body starts at (1, 2). Writes to p and q change only those copies, and MoveTo copies (5,
    // 0) before to.x becomes 6, so the position ends as (5, 0) and p.x is still 10.
    EXPECT_EQ(results[0].asNumber(), 5);
    EXPECT_EQ(results[1].asNumber(), 0);
    EXPECT_EQ(results[2].asNumber(), 10);
}

TEST(PlainInheritance, BaseMembersReachTheBaseSubobject) {
    using fixtures::Named;
    using fixtures::Player;
    auto player = std::make_shared<Player>();
    player->name = "ann";
    // Covers both ways to expose inherited members: through a declared base, and directly on the
    // derived class. In each case the Player pointer must be converted to its Named part before
    // hello or name is used.
    for (bool declaredBase : {true, false}) {
        lua::Env env;
        if (declaredBase) {
            lua::Class<Named>(env, "Game.Named").method("Hello", &Named::hello).field("name", &Named::name);
            lua::Class<Player>(env, "Game.Player").base<Named>().field("level", &Player::level);
        } else {
            // The base's members registered on the derived class itself.
            lua::Class<Player>(env, "Game.Player")
                .method("Hello", &Named::hello)
                .field("name", &Named::name)
                .field("level", &Player::level);
        }
        env.globals().set("player", lua::Value(player));
        EXPECT_EQ(eval(env, "player.name = player.name .. '!' return player:Hello()").asString(), "hello ann!");
        // The script added '!' to the shared player, so the name is put back for the second round.
        player->name = "ann";
        EXPECT_EQ(eval(env, "return player.level").asInteger(), 1);
    }
}

class Inheritance : public ::testing::Test {
protected:
    void SetUp() override {
        lua::Class<Node>(env, "Engine.Node").method("Describe", &Node::describe).field("depth", &Node::depth);
        lua::Class<Sprite>(env, "Engine.Sprite").base<Node>().field("image", &Sprite::image);
        lua::Class<Settings>(env, "KSFramework.Settings").staticField("Focus", &Settings::Focus);
    }
    // Focus is a plain pointer to an object owned by the test body, which has ended by now, so it
    // must not remain for a later test.
    void TearDown() override { Settings::Focus = nullptr; }

    lua::Env env;
};

TEST_F(Inheritance, BaseMembersWorkOnDerivedObjects) {
    auto sprite = std::make_shared<Sprite>("hero");
    // Uses one object for all three: depth and Describe come from Node, image from Sprite.
    const lua::Function use = eval(env, "return function(s) s.depth = 4 return s:Describe(), s.image end").asFunction();
    const auto results = use.call({lua::Value(sprite.get())});
    EXPECT_EQ(results[0].asString(), "node hero");
    EXPECT_EQ(results[1].asString(), "default.png");
    EXPECT_EQ(sprite->depth, 4);
}

TEST_F(Inheritance, ObjectsCrossAsTheirDynamicClass) {
    auto sprite = std::make_shared<Sprite>("hero");
    Settings::Focus = sprite.get();  // a Node* that is a Sprite
    // image is registered on Sprite alone, so this read works only if the Node pointer is pushed
    // as the class the object really has.
    EXPECT_EQ(eval(env, "return KSFramework.Settings.Focus.image").asString(), "default.png");
    // The pattern takes the leading letters, digits and dots of the text, which are the class
    // name.
    EXPECT_EQ(eval(env, "return tostring(KSFramework.Settings.Focus):match('^[%w.]+')").asString(), "Engine.Sprite");
    // And a Sprite goes where a Node is expected.
    auto other = std::make_shared<Sprite>("other");
    const lua::Function set = eval(env, "return function(s) KSFramework.Settings.Focus = s end").asFunction();
    set.call({lua::Value(other)});
    EXPECT_EQ(Settings::Focus, other.get());
}

}  // namespace
