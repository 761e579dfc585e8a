// EngineObjectTest — engine-owned objects: watched, dead as nil, equal to themselves.
#include <gtest/gtest.h>

#include <string>

#include "TestTypes.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;
using fixtures::Node;
using fixtures::Settings;

// Checks how Lua handles to engine-owned C++ objects behave while the object lives and after it
// has died. The fixture registers Node, Scene and Settings in a fresh environment, and tests hand
// a node to Lua through the global `held`, the static field Settings::Focus or a call argument.
// Scene takes a node back from Lua by pointer or by reference, which differ once the object is
// gone. Scene::received and Settings::Focus are static, so their values outlive a test's
// environment.
struct Scene {
    // A non-null sentinel that is never dereferenced: the first check for nullptr can pass only if
    // take really ran.
    static inline Node* received = reinterpret_cast<Node*>(1);
    static void take(Node* node) { received = node; }
    static std::string name(const Node& node) { return node.name(); }
};

class EngineObjects : public ::testing::Test {
protected:
    void SetUp() override {
        lua::Class<Node>(env, "Engine.Node").method("Describe", &Node::describe).field("depth", &Node::depth);
        lua::Class<Scene>(env, "Engine.Scene").staticMethod("Take", &Scene::take).staticMethod("Name", &Scene::name);
        lua::Class<Settings>(env, "KSFramework.Settings").staticField("Focus", &Settings::Focus);
        node = std::make_shared<Node>("hero");
    }
    void TearDown() override { Settings::Focus = nullptr; }

    // Lua gets the raw pointer; the fixture's shared_ptr stays the owner.
    void hold() { env.globals().set("held", lua::Value(node.get())); }

    lua::Env env;
    std::shared_ptr<Node> node;
};

TEST_F(EngineObjects, ADeadObjectReachesLuaAsNil) {
    Settings::Focus = node.get();
    EXPECT_FALSE(eval(env, "return KSFramework.Settings.Focus").isNil());
    // The shared_ptr still holds the C++ object, so Focus does not dangle here; destroy() alone
    // must make it read as nil.
    node->destroy();
    EXPECT_TRUE(eval(env, "return KSFramework.Settings.Focus == nil").asBoolean());
    // The same rule on the other way in, as a call argument instead of a field read.
    const lua::Function isNil = eval(env, "return function(x) return x == nil end").asFunction();
    EXPECT_TRUE(isNil.call({lua::Value(node.get())})[0].asBoolean());
}

TEST_F(EngineObjects, AHandleWhoseObjectDiedGivesTheHostNullptrAndMembersFail) {
    struct Ending {
        const char* how;
        void (*end)(std::shared_ptr<Node>&);
    };
    // A destroyed node still has its memory, a freed one does not; a handle must notice both.
    const Ending endings[] = {
        {"destroyed", [](std::shared_ptr<Node>& n) { n->destroy(); }},
        {"freed", [](std::shared_ptr<Node>& n) { n.reset(); }},
    };
    for (const auto& ending : endings) {
        node = std::make_shared<Node>("hero");
        hold();
        EXPECT_EQ(eval(env, "return held:Describe()").asString(), "node hero");
        ending.end(node);
        // A pointer parameter accepts a dead handle as nullptr, while the member uses and the
        // reference parameter below must raise an error.
        env.run("Engine.Scene.Take(held)", "test");
        EXPECT_EQ(Scene::received, nullptr) << ending.how;
        for (const char* use : {"return held:Describe()", "return held.depth", "held.depth = 3",
                                "return Engine.Scene.Name(held)"}) {
            try {
                env.run(use, "test");
                ADD_FAILURE() << ending.how << ": " << use;
            } catch (const lua::Error& error) {
                EXPECT_NE(std::string(error.what()).find("got destroyed Engine.Node"), std::string::npos)
                    << error.what();
            }
        }
        EXPECT_NE(eval(env, "return tostring(held)").asString().find("(destroyed)"), std::string::npos);
        // Inside Lua the handle is still a value that tostring can describe; it turns into nil
        // only on its way to the host.
        EXPECT_TRUE(eval(env, "return held").isNil()) << ending.how;  // read back into the host
    }
}

TEST_F(EngineObjects, LuaOnlyWatchesEngineObjects) {
    hold();
    std::weak_ptr<Node> watch = node;
    node.reset();
    EXPECT_TRUE(watch.expired());  // the userdata did not keep it alive
    env.run("collectgarbage()", "test");
}

TEST_F(EngineObjects, AnObjectAScriptMadeBelongsToItsHandle) {
    lua::Class<Node>(env, "Engine.Node").constructor<std::string>();
    std::weak_ptr<engine::Object> watch;
    {
        // The block ends the host's own handle, so during the next collection only the Lua global
        // `made` keeps the node alive.
        const auto made = eval(env, "made = Engine.Node('spawned') return made");
        ASSERT_NE(made.asObject<Node>(), nullptr);
        watch = made.asObject<Node>()->weak_from_this();
    }
    env.run("collectgarbage() collectgarbage()", "test");
    EXPECT_EQ(eval(env, "return made:Describe()").asString(), "node spawned");
    env.run("made = nil collectgarbage() collectgarbage()", "test");
    EXPECT_TRUE(watch.expired());
}

TEST_F(EngineObjects, TheSameObjectIsTheSameUserdataAndEqualToItself) {
    hold();
    Settings::Focus = node.get();
    // rawequal skips any __eq metamethod, so this proves one shared userdata and not just two that
    // compare equal.
    EXPECT_TRUE(eval(env, "return rawequal(held, KSFramework.Settings.Focus)").asBoolean());
    const auto back = eval(env, "return held");
    EXPECT_EQ(back.asObject<Node>(), node.get());
    EXPECT_EQ(back.asObject<engine::Object>(), node.get());
}

}  // namespace
