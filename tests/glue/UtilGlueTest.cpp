// UtilGlueTest — KSFramework.Util from Lua: every group of members through
// the glue, and bad input reaching the script as an error it can catch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlueFixture.h"
#include "net/ByteBuffer.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "util/Util.h"

using KSFramework::ByteBuffer;
using KSFramework::Util;

namespace {

class UtilGlue : public GlueFixture {
protected:
    void SetUp() override {
        engine.settings().persistentDataDirectory = dirPath();
        Util::state().ScriptEnvironment = [this] { return &env; };
        Util::RegisterGlue(env);
        ByteBuffer::RegisterGlue(env);  // CopyTo takes the byte buffer's streams
        setGlobal("dir", dirPath());
        setGlobal("root", root);
        setGlobal("panel", panel);
        setGlobal("button", button);
        setGlobal("label", label);
        setGlobal("rootTransform", &root->transform());
        setGlobal("panelTransform", &panel->transform());
        setGlobal("texture", texture.get());
        setGlobal("rect", std::make_shared<engine::Rect>(rect));
        setGlobal("pivot", std::make_shared<engine::Vector2>(pivot));
        setGlobal("material", material.get());
    }
    engine::SceneObject* root = engine.createObject("Root");
    engine::SceneObject* panel = root->createChild("Panel");
    engine::SceneObject* button = panel->createChild("Button");
    engine::SceneObject* label = panel->createChild("Label");
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>("atlas", 8, 8);
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("stone");
    engine::Rect rect{2, 2, 4, 4};
    engine::Vector2 pivot{0.25f, 0.75f};
};

TEST_F(UtilGlue, EveryGroupOfMembersWorksFromLua) {
    runFixture("util.lua");

    engine.step(0.02);
    EXPECT_EQ(panel->childCount(), 0u) << "ClearChild destroys at the end of the frame";
    EXPECT_FALSE(engine.settings().multiTouchEnabled);
    EXPECT_EQ(console.count("lastData.Memroy = "), 1u);
    EXPECT_EQ(console.count("CurrentData.Memroy = "), 1u);
    EXPECT_EQ(console.count("MonoGc! use "), 1u);
    EXPECT_EQ(console.count("ResourcesUnloadUnusedAssets! use "), 1u);
    EXPECT_TRUE(static_cast<bool>(Util::scriptState().Click)) << "a script's click function stays in the slot";
}

TEST_F(UtilGlue, MadeSpritesAndMaterialsBelongToTheScriptHandle) {
    runFixture("util.lua");
    // Plain pointers that own nothing. They dangle once the script drops its globals below, so the
    // last checks use the weak pointers alone.
    auto* sprite = env.globals().get("createdSprite").asObject<engine::Sprite>();
    auto* copy = env.globals().get("createdMaterial").asObject<engine::Material>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(sprite->rect(), rect);
    EXPECT_EQ(sprite->pivot, pivot);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(copy->name(), "stone");

    const std::weak_ptr<engine::Object> spriteAlive = sprite->weak_from_this();
    const std::weak_ptr<engine::Object> copyAlive = copy->weak_from_this();
    // Lua runs the finalizers of unreachable userdata in one full collection and frees the
    // userdata in a later one, so two calls cover both stages.
    env.run("createdSprite, createdMaterial = nil, nil collectgarbage() collectgarbage()", "drop");
    EXPECT_TRUE(spriteAlive.expired());
    EXPECT_TRUE(copyAlive.expired());
}

TEST_F(UtilGlue, BadInputIsALuaErrorThatPcallCatches) {
    struct Case {
        const char* call;
        const char* message;  // a part of the error text
    };
    // The two Base64 rows fail for different reasons: 'aGVsbG8' has 7 characters, not a multiple
    // of four, while 'a$==' has the right length and is refused for its '$'.
    const Case cases[] = {
        {"Util.Int('forty')", "\"forty\" is not an integer"},
        {"Util.Int({})", "a value of type table cannot be converted"},
        {"Util.Long('1e400')", "\"1e400\" is not an integer"},
        {"Util.Float('abc')", "\"abc\" is not a number"},
        {"Util.FromBase64String('aGVsbG8')", "not valid Base64"},
        {"Util.FromBase64String('a$==')", "it holds the character '$'"},
        {"Util.GetStringByLimit('abc', -1)", "the limit -1 is negative"},
        {"Util.GetGBLength(nil)", "string expected"},
        {"Util.UnzipBytes(Util.Zip('x'), -1)", "must not be negative"},
        {"Util.UnzipBytes('not gzip')", "data is not gzip"},
        {"Util.Zip({})", "string expected, got table"},
        {"Util.GetConpareMemoryLeakCheck()", "take both snapshots first"},
        {"Util.SpriteCreate(nil, rect, pivot)", "no texture"},
        {"Util.GetNewMat(nil)", "no material"},
        {"Util.Child(42, 'Panel')", "no overload of 'KSFramework.Util.Child'"},
        {"Util.CallMethod(nil, 'add')", "the table is nil"},
        {"Util.CallMethod({ add = function() error('refused') end }, 'add')", "refused"},
        {"Util.GetFileText(dir .. '/none.txt')", "cannot open file"},
        {"Util.WriteFile('nodir', 'x', false)", "path has no directory part"},
    };
    // Makes the short global name that the rows use; dir, rect and pivot come from SetUp.
    env.run("Util = KSFramework.Util", "alias");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The streamed pcallError runs only if the expectation fails, so a passing row is executed
        // once.
        EXPECT_NE(pcallError(c.call).find(c.message), std::string::npos) << pcallError(c.call);
    }
}

}  // namespace
