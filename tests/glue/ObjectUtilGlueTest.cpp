// ObjectUtilGlueTest — KSFramework.ObjectUtil from Lua: activation,
// transforms, the main camera, sprites, copies and destruction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlueFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "script/EngineScene.h"
#include "util/ObjectUtil.h"

using KSFramework::ObjectUtil;

namespace {

class ObjectUtilGlue : public GlueFixture {
protected:
    void SetUp() override {
        KSFramework::RegisterEngineSceneGlue(env);  // the classes the messages name
        ObjectUtil::RegisterGlue(env);
        camera->addComponent<engine::Camera>()->isMain = true;
        setGlobal("root", root);
        setGlobal("panel", panel);
        setGlobal("button", button);
        setGlobal("label", label);
        setGlobal("buttonTransform", &button->transform());
        setGlobal("cameraTransform", &camera->transform());
        setGlobal("sprite", sprite.get());
        setGlobal("component", component);
    }
    engine::SceneObject* camera = engine.createObject("Main Camera");
    engine::SceneObject* root = engine.createObject("Root");
    engine::SceneObject* panel = root->createChild("Panel");
    engine::SceneObject* button = panel->createChild("Button");
    engine::SceneObject* label = panel->createChild("Label");
    engine::SpriteRenderer* renderer = button->addComponent<engine::SpriteRenderer>();
    engine::Camera* component = root->addComponent<engine::Camera>();
    std::shared_ptr<engine::Sprite> sprite =
        std::make_shared<engine::Sprite>("icon", "atlas", std::make_shared<engine::Texture2D>("atlas", 4, 4),
                                         engine::Rect{0, 0, 4, 4});
};

TEST_F(ObjectUtilGlue, EveryMemberWorksFromLua) {
    runFixture("objectutil.lua");

    const engine::Transform& t = button->transform();
    EXPECT_EQ(t.localPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(t.localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(console.count(t.position().toString()), 1u) << "LogPos";
    EXPECT_EQ(camera->transform().position(), (engine::Vector3{10, 5, 0}));
    EXPECT_EQ(ObjectUtil::state().vec3, (engine::Vector3{20, 5, 10}));
    EXPECT_EQ(renderer->sprite.get(), sprite.get());

    auto* copy = env.globals().get("attached").asObject<engine::SceneObject>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), panel);
    EXPECT_EQ(copy->name(), "Button");

    const engine::Ref<engine::SceneObject> gone(label);
    const engine::Ref<engine::Camera> goneComponent(component);
    engine.step(0.02);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(goneComponent.get(), nullptr);
    EXPECT_EQ(panel->childCount(), 2u);
}

TEST_F(ObjectUtilGlue, BadInputIsALuaErrorThatPcallCatches) {
    struct Case {
        const char* call;
        const char* message;
    };
    // The rotation row passes a scene object where a transform is needed, showing that the glue
    // does not convert one to the other.
    const Case cases[] = {
        {"KSFramework.ObjectUtil.SetActive(root, 'yes')", "boolean expected, got string"},
        {"KSFramework.ObjectUtil.SetScale(root, 1, 'two', 3)", "number expected, got string"},
        {"KSFramework.ObjectUtil.SetObjectRotation(root, 0, 0, 0)", "Engine.Transform expected"},
        {"KSFramework.ObjectUtil.Destroy(42)", "no overload of 'KSFramework.ObjectUtil.Destroy'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string message = pcallError(c.call);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // The first case tried to set root's active state with a string, so this flag shows that the
    // argument was refused before it took effect.
    EXPECT_TRUE(root->activeSelf()) << "a refused call changes nothing";
}

}  // namespace
