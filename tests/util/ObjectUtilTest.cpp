// ObjectUtilTest — activation, local and world transforms, the main camera
// and its easing on the virtual clock, sprites, attaching copies of
// templates, destruction, and what null objects do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Console.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "util/ObjectUtil.h"

using engine::Camera;
using base::ConsoleCapture;
using engine::Engine;
using engine::SceneObject;
using engine::Vector3;
using KSFramework::ObjectUtil;

namespace {

// For values worked out through parents and rotations, where float rounding rules out an exact
// comparison. Values that are merely stored are compared with EXPECT_EQ.
void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual.toString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual.toString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual.toString();
}

std::vector<std::string> texts(const ConsoleCapture& capture) {
    std::vector<std::string> all;
    for (const auto& message : capture.messages()) all.push_back(message.text);
    return all;
}

// Runs its body in every update, as a script's per-frame function does.
class EveryFrame : public engine::Component {
public:
    // The body is kept for the component's whole life, so whatever it captures must last as long.
    explicit EveryFrame(std::function<void()> body) : body_(std::move(body)) {}

protected:
    void update() override { body_(); }

private:
    std::function<void()> body_;
};

class ObjectUtilTest : public testing::Test {
protected:
    // A null parent puts the object at the top level. The engine owns the object and its camera,
    // and the returned pointer is good until either is destroyed.
    Camera* addCamera(const std::string& name, bool isMain, SceneObject* parent = nullptr) {
        Camera* camera = engine.createObject(name, parent)->addComponent<Camera>();
        camera->isMain = isMain;
        return camera;
    }

    // GoogleTest builds a new fixture object for each test, so no camera or object carries over
    // from one test to the next.
    Engine engine;
};

TEST_F(ObjectUtilTest, ActiveMeansActiveInTheHierarchyWhileSetActiveSetsTheOwnFlag) {
    SceneObject* parent = engine.createObject("Parent");
    SceneObject* child = parent->createChild("Child");
    EXPECT_TRUE(ObjectUtil::GetObjectActive(child));

    ObjectUtil::SetActive(parent, false);
    // Switching the parent off leaves the child's own flag up, yet the child counts as inactive
    // because a parent above it is off.
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(ObjectUtil::GetObjectActive(child));

    // Now the other way round: the parent is on again and the child's own flag alone keeps it
    // inactive.
    ObjectUtil::SetActive(child, false);
    ObjectUtil::SetActive(parent, true);
    EXPECT_FALSE(ObjectUtil::GetObjectActive(child));
    ObjectUtil::SetActive(child, true);
    EXPECT_TRUE(ObjectUtil::GetObjectActive(child));
}

TEST_F(ObjectUtilTest, PositionAndScaleAreLocalToTheParent) {
    SceneObject* parent = engine.createObject("Parent");
    // The parent is moved and scaled so that local and world values differ and a mix-up of the two
    // would show.
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    SceneObject* child = parent->createChild("Child");

    ObjectUtil::SetObjectTransform(child, 1, 2, 3);
    ObjectUtil::SetScale(child, 3, 4, 5);

    EXPECT_EQ(ObjectUtil::GetTransform(child), &child->transform());
    EXPECT_EQ(child->transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(child->transform().localScale(), Vector3(3, 4, 5));
    // The parent's scale applies to the offset as well: 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 * 3 = 6.
    // World scales multiply: 2 * 3, 2 * 4 and 2 * 5.
    expectNear(child->transform().position(), {12, 4, 6});
    expectNear(child->transform().lossyScale(), {6, 8, 10});
}

TEST_F(ObjectUtilTest, RotationIsSetInWorldSpaceUnderARotatedParent) {
    SceneObject* parent = engine.createObject("Parent");
    parent->transform().setLocalEulerAngles({0, 90, 0});
    SceneObject* child = parent->createChild("Child");

    ObjectUtil::SetObjectRotation(&child->transform(), 0, 45, 0);

    expectNear(child->transform().eulerAngles(), {0, 45, 0});
    // World 45 under a parent turned by 90 needs a local turn of -45, which reads back as 315.
    expectNear(child->transform().localEulerAngles(), {0, 315, 0});
}

TEST_F(ObjectUtilTest, LogPosWritesTheWorldPositionAsText) {
    SceneObject* parent = engine.createObject("Parent");
    parent->transform().setLocalPosition({10, 0, -1});
    SceneObject* child = parent->createChild("Child");
    child->transform().setLocalPosition({1, 2.5f, 3});

    ConsoleCapture capture;
    ObjectUtil::LogPos(child);
    // The parent's offset is included, 10 + 1, 0 + 2.5 and -1 + 3, and each number is written with
    // two decimals.
    EXPECT_EQ(texts(capture), std::vector<std::string>{"(11.00, 2.50, 2.00)"});
}

TEST_F(ObjectUtilTest, MainCameraIsTheFirstActiveMarkedCameraDepthFirst) {
    EXPECT_EQ(ObjectUtil::GetCameraTran(), nullptr);

    // A camera that is not marked as main does not count, even when it is the sole one.
    addCamera("Unmarked", false);
    EXPECT_EQ(ObjectUtil::GetCameraTran(), nullptr);

    SceneObject* rig = engine.createObject("Rig");
    // It sits inside the rig, which was created before "Later", so a depth-first walk comes to it
    // first.
    Camera* hidden = addCamera("Hidden", true, rig);
    Camera* later = addCamera("Later", true);
    EXPECT_EQ(ObjectUtil::GetCameraTran(), &hidden->transform());

    // The camera's own flag stays up. An inactive parent is enough to pass it over.
    rig->setActive(false);
    EXPECT_EQ(ObjectUtil::GetCameraTran(), &later->transform());

    // A second camera on one object: the marked one counts, not the first.
    SceneObject* both = engine.createObject("Both");
    both->addComponent<Camera>();
    both->addComponent<Camera>()->isMain = true;
    // Removed at once, because no frame runs here to carry out a deferred destruction. The rig is
    // still off, which leaves the marked camera on "Both".
    engine.destroyImmediate(later->sceneObject());
    EXPECT_EQ(ObjectUtil::GetCameraTran(), &both->transform());
}

TEST_F(ObjectUtilTest, SetCameraPosLogsTheCameraObjectAndSetsItsWorldPosition) {
    SceneObject* rig = engine.createObject("Rig");
    rig->transform().setLocalPosition({100, 0, 0});
    Camera* camera = addCamera("Main Camera", true, rig);

    ConsoleCapture capture;
    ObjectUtil::SetCameraPos(1, 2, 3);

    // The log names the camera's scene object with its type, not the camera component.
    EXPECT_EQ(texts(capture), std::vector<std::string>{"Main Camera (engine::SceneObject)"});
    expectNear(camera->transform().position(), {1, 2, 3});
    // The rig stands at x 100, so a world x of 1 is a local x of -99.
    expectNear(camera->transform().localPosition(), {-99, 2, 3});
}

TEST_F(ObjectUtilTest, LerpCameraPosCoversFiveTimesTheFrameTimeOfTheWay) {
    struct Case {
        double frameSeconds;
        float fraction;
    };
    // The fraction is five times the frame time, capped at 1: 0.04 s gives 0.2, while 0.5 s would
    // give 2.5 and stops at the target. A frame of no length does not move the camera.
    const Case cases[] = {{0.1, 0.5f}, {0.04, 0.2f}, {0.2, 1.0f}, {0.5, 1.0f}, {0.0, 0.0f}};
    Camera* camera = addCamera("Main Camera", true);
    // Called from an update, so the easing works with the length of the frame being stepped.
    camera->sceneObject()->addComponent<EveryFrame>([] { ObjectUtil::LerpCameraPos(10, 20); });

    for (const auto& c : cases) {
        SCOPED_TRACE("frame of " + std::to_string(c.frameSeconds) + " s");
        // The case before has moved the camera, and each fraction is measured from this starting
        // point.
        camera->transform().setPosition({0, 5, 0});
        engine.step(c.frameSeconds);
        // The shared state holds the full target, with the camera's own height as its y, however
        // little of the way was covered.
        EXPECT_EQ(ObjectUtil::state().vec3, Vector3(10, 5, 20));
        // Half the way gives (5, 5, 10): x and z move by the fraction and the height stays at 5.
        expectNear(camera->transform().position(), Vector3(10, 0, 20) * c.fraction + Vector3(0, 5, 0));
    }
}

TEST_F(ObjectUtilTest, LerpCameraPosEasesInOverFramesAtTheCameraHeight) {
    Camera* camera = addCamera("Main Camera", true);
    camera->transform().setPosition({0, 3, 0});
    camera->sceneObject()->addComponent<EveryFrame>([] { ObjectUtil::LerpCameraPos(8, -8); });

    engine.step(0.1);
    // Each step covers a share of what is left, not of the whole way: half of 8 is 4, then half of
    // the remaining 4 gives 6, and the 0.2 s frame covers the rest.
    expectNear(camera->transform().position(), {4, 3, -4});
    engine.step(0.1);
    expectNear(camera->transform().position(), {6, 3, -6});
    engine.step(0.2);
    expectNear(camera->transform().position(), {8, 3, -8});
}

TEST_F(ObjectUtilTest, SetTextureLogsSpriteAndRendererThenSetsTheSprite) {
    auto sprite = std::make_shared<engine::Sprite>("hero", "atlas", nullptr, engine::Rect{0, 0, 16, 16});
    SceneObject* player = engine.createObject("Player");
    auto* renderer = player->addComponent<engine::SpriteRenderer>();

    ConsoleCapture capture;
    ObjectUtil::SetTexture(player, sprite.get());
    // The sprite is logged before the renderer that receives it.
    EXPECT_EQ(texts(capture), (std::vector<std::string>{"hero (engine::Sprite)", "Player (engine::SpriteRenderer)"}));
    EXPECT_EQ(renderer->sprite.get(), sprite.get());

    // A null sprite is a valid argument when the object exists, and it clears the renderer.
    ObjectUtil::SetTexture(player, nullptr);
    EXPECT_EQ(renderer->sprite.get(), nullptr);
}

TEST_F(ObjectUtilTest, SetTextureWithoutASpriteRendererOnlyLogs) {
    auto sprite = std::make_shared<engine::Sprite>("hero", "atlas", nullptr, engine::Rect{});
    SceneObject* plain = engine.createObject("Plain");

    ConsoleCapture capture;
    ObjectUtil::SetTexture(plain, sprite.get());
    // The missing renderer is logged as "null". The call neither throws nor adds a renderer to the
    // object.
    EXPECT_EQ(texts(capture), (std::vector<std::string>{"hero (engine::Sprite)", "null"}));
    EXPECT_TRUE(plain->components().empty());
}

TEST_F(ObjectUtilTest, AttachChildKeepsTheTemplatesTransformAsLocal) {
    auto prefab = SceneObject::createTemplate("Item");
    prefab->transform().setLocalPosition({1, 2, 3});
    prefab->transform().setLocalEulerAngles({0, 30, 0});
    prefab->transform().setLocalScale({2, 2, 2});
    prefab->createChild("Icon")->transform().setLocalPosition({0, 1, 0});
    SceneObject* parent = engine.createObject("Bag");
    // An earlier child, to show that the copy is appended after it at index 1.
    parent->createChild("First");
    // The parent is moved and turned so that keeping the template's values as local gives another
    // result than keeping them as world values.
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});

    SceneObject* item = ObjectUtil::AttachChild(parent, prefab.get());

    ASSERT_NE(item, nullptr);
    // The parent receives a copy, so one template can be attached many times.
    EXPECT_NE(item, prefab.get());
    EXPECT_EQ(item->name(), "Item");
    EXPECT_EQ(item->parent(), parent);
    EXPECT_EQ(parent->child(1), item);
    EXPECT_FALSE(item->isTemplate());
    EXPECT_EQ(item->transform().localPosition(), Vector3(1, 2, 3));
    expectNear(item->transform().localEulerAngles(), {0, 30, 0});
    EXPECT_EQ(item->transform().localScale(), Vector3(2, 2, 2));
    // A turn of 90 about y takes (1, 2, 3) to (3, 2, -1), and the parent's x of 10 makes it (13,
    // 2, -1).
    expectNear(item->transform().position(), {13, 2, -1});
    ASSERT_NE(item->find("Icon"), nullptr);
    EXPECT_EQ(item->find("Icon")->transform().localPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(prefab->transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(ObjectUtilTest, AttachChildUnderATemplateIsRefused) {
    auto holder = SceneObject::createTemplate("Holder");
    auto prefab = SceneObject::createTemplate("Item");
    EXPECT_THROW(ObjectUtil::AttachChild(holder.get(), prefab.get()), std::invalid_argument);
    // The refusal leaves no half-made copy under the holder.
    EXPECT_EQ(holder->childCount(), 0u);
}

TEST_F(ObjectUtilTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    SceneObject* doomed = engine.createObject("Doomed");
    engine::Ref<SceneObject> handle(doomed);
    auto* renderer = engine.createObject("Kept")->addComponent<engine::SpriteRenderer>();
    engine::Ref<engine::Component> rendererHandle(renderer);

    ObjectUtil::Destroy(doomed);
    ObjectUtil::Destroy(renderer);
    // Destroy has just marked them here. Code that runs later in the same frame can still use the
    // objects, and the handles turn false once the step has finished.
    EXPECT_TRUE(handle);
    EXPECT_TRUE(rendererHandle);

    engine.step(0.1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rendererHandle);
    EXPECT_EQ(engine.find("Doomed"), nullptr);
    // Destroying a component takes it off its object, and the object itself stays in the scene.
    ASSERT_NE(engine.find("Kept"), nullptr);
    EXPECT_TRUE(engine.find("Kept")->components().empty());
}

TEST_F(ObjectUtilTest, DestroyingATemplatesPartIsRefused) {
    auto prefab = SceneObject::createTemplate("Item");
    auto* renderer = prefab->addComponent<engine::SpriteRenderer>();
    // Both overloads refuse, for the template as a whole and for a component on it, and the
    // template is left as it was.
    EXPECT_THROW(ObjectUtil::Destroy(prefab.get()), std::invalid_argument);
    EXPECT_THROW(ObjectUtil::Destroy(renderer), std::invalid_argument);
    EXPECT_FALSE(prefab->destroyed());
    EXPECT_EQ(prefab->components().size(), 1u);
}

TEST_F(ObjectUtilTest, NullObjectsAndAMissingCameraChangeNothingAndLogNothing) {
    auto sprite = std::make_shared<engine::Sprite>("hero", "atlas", nullptr, engine::Rect{});
    SceneObject* bystander = engine.createObject("Bystander");
    // Values that none of the calls below pass in. LerpCameraPos stores its target here when there
    // is a camera, so an unchanged vector shows that it stopped before that.
    ObjectUtil::state().vec3 = {7, 8, 9};

    ConsoleCapture capture;
    ObjectUtil::SetActive(nullptr, false);
    ObjectUtil::SetObjectTransform(nullptr, 1, 2, 3);
    ObjectUtil::SetScale(nullptr, 1, 2, 3);
    ObjectUtil::SetObjectRotation(nullptr, 1, 2, 3);
    ObjectUtil::LogPos(nullptr);
    ObjectUtil::SetTexture(nullptr, sprite.get());
    // The casts pick the overload, since a bare nullptr would fit both the object and the
    // component version.
    ObjectUtil::Destroy(static_cast<SceneObject*>(nullptr));
    ObjectUtil::Destroy(static_cast<engine::Component*>(nullptr));
    ObjectUtil::SetCameraPos(1, 2, 3);
    // Destruction takes effect at the end of a frame, so a null that Destroy had queued would
    // surface in this step.
    engine.step(0.1);
    ObjectUtil::LerpCameraPos(1, 2);

    EXPECT_FALSE(ObjectUtil::GetObjectActive(nullptr));
    EXPECT_EQ(ObjectUtil::GetTransform(nullptr), nullptr);
    EXPECT_EQ(ObjectUtil::GetCameraTran(), nullptr);
    // With either side null nothing is copied: the bystander stays the one top-level object and
    // gets no child.
    EXPECT_EQ(ObjectUtil::AttachChild(nullptr, bystander), nullptr);
    EXPECT_EQ(ObjectUtil::AttachChild(bystander, nullptr), nullptr);
    EXPECT_EQ(ObjectUtil::state().vec3, Vector3(7, 8, 9));
    EXPECT_TRUE(texts(capture).empty());
    EXPECT_EQ(engine.roots(), std::vector<SceneObject*>{bystander});
    EXPECT_EQ(bystander->childCount(), 0u);
}

}  // namespace
