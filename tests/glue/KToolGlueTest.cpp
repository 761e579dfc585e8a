// KToolGlueTest — Base.KTool from Lua: every group of tool functions through
// the glue, and bad input reaching the script as an error it can catch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlueFixture.h"
#include "net/MemoryStream.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/lua/Class.h"
#include "script/KTool.h"

using Base::KTool;

namespace {

// Gives the scripts a small scene, a file and a stream with the same three bytes, and vector types
// to pass as arguments. The scene objects are fixture members, so tests can check from C++ what a
// script did to them.
class KToolGlue : public GlueFixture {
protected:
    void SetUp() override {
        KTool::RegisterGlue(env);
        // The engine's vectors have their own glue elsewhere; the fixture
        // needs only to make and read them.
        lua::Class<engine::Vector2>(env, "Engine.Vector2")
            .constructor<float, float>()
            .field("x", &engine::Vector2::x)
            .field("y", &engine::Vector2::y);
        // The constructor lets a script write Engine.Vector3(1, 0, 0), as a case below does, and
        // the fields let it read the result.
        lua::Class<engine::Vector3>(env, "Engine.Vector3")
            .constructor<float, float, float>()
            .field("x", &engine::Vector3::x)
            .field("y", &engine::Vector3::y)
            .field("z", &engine::Vector3::z);
        engine::Shader::include("Glue/Test");

        dir.write("abc.txt", "abc");
        auto stream = std::make_shared<KSFramework::MemoryStream>();
        stream->Write(reinterpret_cast<const std::uint8_t*>("abc"), 3);
        // Rewinds the stream so that a reader starts at the first byte, not after the three just
        // written.
        stream->SetPosition(0);
        setGlobal("dir", dirPath());
        setGlobal("stream", stream);
        setGlobal("root", root);
        setGlobal("panel", panel);
        setGlobal("button", button);
        setGlobal("label", label);
        // Names ending in T hold transforms and the plain names hold scene objects. The SetChild
        // case below mixes root with rootT to get a call that no overload accepts.
        setGlobal("rootT", &root->transform());
        setGlobal("panelT", &panel->transform());
        setGlobal("buttonT", &button->transform());
        setGlobal("labelT", &label->transform());
    }

    // Each initializer uses the one before it, so the declaration order matters: Root holds Panel,
    // and Panel holds Button and Label. They run once the base fixture has made the engine, before
    // SetUp.
    engine::SceneObject* root = engine.createObject("Root");
    engine::SceneObject* panel = root->createChild("Panel");
    engine::SceneObject* button = panel->createChild("Button");
    engine::SceneObject* label = panel->createChild("Label");
};

// The script's effects on the scene are checked here from the host side, after the fixture has
// run.
TEST_F(KToolGlue, EveryGroupOfFunctionsWorksFromLua) {
    runFixture("ktool.lua");

    EXPECT_EQ(label->parent(), panel);
    EXPECT_EQ(label->layer(), 5);
    EXPECT_TRUE(button->isStatic());
    // The static flag reached the button but must not climb to the root.
    EXPECT_FALSE(root->isStatic());
    EXPECT_EQ(panel->transform().localScale(), (engine::Vector3{2, 2, 1})) << "no particle systems to scale";
    EXPECT_EQ(console.count("Find GemeObject Error: None"), 1u);
}

TEST_F(KToolGlue, BadInputIsALuaErrorThatPcallCatches) {
    struct Case {
        const char* call;
        const char* message;
    };
    // Each message is a fragment that the error must contain, not its full text. In the MakeDword
    // row 70000 does not fit in 16 bits, whose largest value is 65535, so the argument is refused
    // instead of being cut down.
    const Case cases[] = {
        {"Base.KTool.GetWaveRandomNumber('a~b')", "is not a number"},
        {"Base.KTool.GetNearestPower2(-1)", "-1 is negative"},
        {"Base.KTool.MakeDword(70000, 1)", "bad argument #1 to 'Base.KTool.MakeDword' (integer out of range)"},
        {"Base.KTool.Match('x', '(')", "invalid pattern"},
        {"Base.KTool.SetLayer(nil, 1)", "the scene object is null"},
        {"Base.KTool.GetUtcSeconds(42)", "no overload of 'Base.KTool.GetUtcSeconds'"},
        {"Base.KTool.GetDateTimeByUtcSeconds(1e300, 0)", "outside the years 1 to 9999"},
        {"Base.KTool.MD5_File(dir .. '/none.txt')", "none.txt"},
        {"Base.KTool.SetChild(root, rootT)", "no overload of 'Base.KTool.SetChild'"},
        {"Base.KTool.GetSmartNpcPoints(Engine.Vector3(1, 0, 0), -1, Engine.Vector3(0, 0, 0), 30, 2)", "negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // When a call raises nothing, pcallError has already failed the test and returns an empty
        // string, so the search below fails too.
        const std::string message = pcallError(c.call);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
