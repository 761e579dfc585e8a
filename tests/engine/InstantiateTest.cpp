/*
 * Checks how object trees are copied into the scene, from templates and from live objects: what a
 * copy takes over, when its components wake, and what remains after a failure. The fixture builds
 * a template with a Marker on the root and another on an inactive child. Markers count their
 * wake-ups and note the tags of their children, which shows whether the whole copy was in place
 * before the first awake. A component that cannot be cloned stops the copy before the scene
 * changes, while one that throws in awake leaves the finished copy in the scene.
 */
#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Component;
using engine::Engine;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// A copyable component that records, when woken, what it can see.
class Marker : public Component {
public:
    explicit Marker(std::string tag) : tag(std::move(tag)) {}
    // Copies every field, awakes included. A template's Marker has never woken, so its copy goes
    // from 0 to 1; the copy of a live Marker carries on from its source's count.
    std::shared_ptr<Component> clone() const override { return std::make_shared<Marker>(*this); }

    std::string tag;
    int awakes = 0;
    std::vector<std::string> childTagsSeenAtAwake;

protected:
    void awake() override {
        ++awakes;
        // Looks at direct children only. Inactive ones are listed too, so the fixture's
        // switched-off child is seen.
        for (SceneObject* child : sceneObject()->children())
            if (auto* marker = child->getComponent<Marker>()) childTagsSeenAtAwake.push_back(marker->tag);
    }
};

// Does not override clone(), and that is what makes copying it fail.
class Uncopyable : public Component {};

class FailsToWake : public Component {
public:
    // The message tells two failing components apart, so a test can see which failure was thrown
    // and which was logged.
    explicit FailsToWake(std::string message) : message(std::move(message)) {}
    std::shared_ptr<Component> clone() const override { return std::make_shared<FailsToWake>(*this); }
    std::string message;

protected:
    void awake() override { throw std::runtime_error(message); }
};

class Instantiate : public testing::Test {
protected:
    void SetUp() override {
        // The values set here differ from the defaults, so a copy that left one out would be
        // noticed.
        templ->transform().setLocalPosition({1, 2, 3});
        templ->transform().setLocalScale({2, 2, 2});
        templ->setLayer(7);
        templ->addComponent<Marker>("root");
        SceneObject* child = templ->createChild("Child");
        child->addComponent<Marker>("child");
        child->setActive(false);
    }

    Engine engine;
    // The test holds the template through this pointer; it is not among the engine's roots.
    std::shared_ptr<SceneObject> templ = SceneObject::createTemplate("Bullet");
};

TEST_F(Instantiate, ATemplateStaysOutOfTheScene) {
    EXPECT_TRUE(templ->isTemplate());
    EXPECT_EQ(templ->getComponent<Marker>()->awakes, 0);
    EXPECT_THAT(engine.roots(), IsEmpty());
    EXPECT_EQ(engine.find("Bullet"), nullptr);
    // Even a full frame must not start a component that belongs to a template.
    engine.step(0.1);
    EXPECT_FALSE(templ->getComponent<Marker>()->started());
}

TEST_F(Instantiate, WithoutAParentTheCopyIsANewRoot) {
    SceneObject* copy = engine.instantiate(*templ);
    EXPECT_THAT(engine.roots(), ElementsAre(copy));
    EXPECT_EQ(copy->name(), "Bullet");
    EXPECT_EQ(copy->layer(), 7);
    // Exact comparison works because the values are taken over as they are: a root has no parent
    // to add to them.
    EXPECT_EQ(copy->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(copy->transform().localScale(), (Vector3{2, 2, 2}));

    auto* marker = copy->getComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker, templ->getComponent<Marker>());
    EXPECT_EQ(marker->tag, "root");
    EXPECT_EQ(marker->awakes, 1);
    // Woken once the whole copy was in place: the child's component was there.
    EXPECT_THAT(marker->childTagsSeenAtAwake, ElementsAre("child"));

    SceneObject* child = copy->find("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->getComponent<Marker>()->tag, "child");
    EXPECT_EQ(templ->getComponent<Marker>()->awakes, 0);  // the template is untouched
}

TEST_F(Instantiate, UnderAParentTheStoredTransformIsLocal) {
    SceneObject* parent = engine.createObject("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    SceneObject* copy = engine.instantiate(*templ, parent);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 3}));
    // The parent is only moved, not turned or scaled, so the world position is (10, 0, 0) plus (1,
    // 2, 3).
    EXPECT_EQ(copy->transform().position(), (Vector3{11, 2, 3}));
    EXPECT_THAT(engine.roots(), ElementsAre(parent));
}

TEST_F(Instantiate, CopiesOfALiveObjectAreIndependent) {
    SceneObject* first = engine.instantiate(*templ);
    // Changed on the live object and not on the template, so the tag of the second copy shows
    // which of them it was made from.
    first->getComponent<Marker>()->tag = "changed";
    SceneObject* second = engine.instantiate(*first);
    EXPECT_EQ(second->getComponent<Marker>()->tag, "changed");
    // Destroying the source must leave the copy whole; it is read again and stepped afterwards.
    engine.destroyImmediate(first);
    EXPECT_EQ(second->getComponent<Marker>()->tag, "changed");
    engine.step(0.1);
    EXPECT_TRUE(second->getComponent<Marker>()->started());
}

TEST_F(Instantiate, AComponentThatCannotBeCopiedStopsItBeforeAnythingIsAdded) {
    // The obstacle sits on the child, so a copy built and added piece by piece would already have
    // put the root in the scene.
    templ->find("Child")->addComponent<Uncopyable>();
    try {
        engine.instantiate(*templ);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Uncopyable cannot be copied"));
    }
    EXPECT_THAT(engine.roots(), IsEmpty());
}

TEST_F(Instantiate, EveryCopyIsWokenAndTheFirstFailureThenPropagates) {
    // Both objects fail to wake. The root's error is the first and reaches the caller; the child's
    // goes to the console, since only one can be thrown.
    templ->addComponent<FailsToWake>("first");
    templ->find("Child")->addComponent<FailsToWake>("second");
    base::ConsoleCapture console;
    try {
        engine.instantiate(*templ);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "first");
    }
    // The copy stays in the scene although instantiate threw, so a caller that catches the error
    // still has an object there.
    ASSERT_EQ(engine.roots().size(), 1u);
    SceneObject* copy = engine.roots()[0];
    EXPECT_EQ(copy->getComponent<Marker>()->awakes, 1);
    // The child is inactive and comes after the first failure, and it is woken all the same.
    EXPECT_EQ(copy->find("Child")->getComponent<Marker>()->awakes, 1);
    EXPECT_EQ(console.count("FailsToWake.awake failed: second"), 1u);
}

TEST_F(Instantiate, TheParentMustBeALiveSceneObject) {
    auto other = SceneObject::createTemplate("Other");
    EXPECT_THROW(engine.instantiate(*templ, other.get()), std::invalid_argument);
    // The locked pointer keeps the object's memory alive after it is destroyed, so the call below
    // gets a valid address of an object that has left the scene.
    const auto gone = engine::Ref<SceneObject>(engine.createObject("Gone")).lock();
    engine.destroyImmediate(gone.get());
    EXPECT_THROW(engine.instantiate(*templ, gone.get()), std::invalid_argument);
    EXPECT_THAT(engine.roots(), IsEmpty());
}

}  // namespace
