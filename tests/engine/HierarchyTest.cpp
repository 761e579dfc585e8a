/*
 * Checks how scene objects behave as a tree: lookup by name and path, child order, activity, world
 * placement, reparenting and per-object flags. Every test starts from a new engine holding Window,
 * with Panel below it and Button and Label below Panel. Changes go straight through the objects
 * and their transforms and are read back at once; no test steps a frame, so nothing here depends
 * on the frame loop.
 */
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::Engine;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using testing::ElementsAre;

namespace {

// Compares each axis with a small tolerance, since rotations and scales leave float rounding
// behind. A failure prints the whole vector and not just the axis that differs.
void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual.toString();
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual.toString();
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << actual.toString();
}

class Hierarchy : public testing::Test {
public:  // the lookup table names these members
    // The initializers below use one another, so the declaration order matters: the engine first,
    // then each parent before its children.
    Engine engine;
    SceneObject* window = engine.createObject("Window");
    SceneObject* panel = window->createChild("Panel");
    SceneObject* button = panel->createChild("Button");
    SceneObject* label = panel->createChild("Label");
};

TEST_F(Hierarchy, LookupByNameFindsDirectChildrenAndPathsWalkDown) {
    struct Case {
        const char* path;
        SceneObject* Hierarchy::*expected;  // null member: nothing found
    };
    const Case cases[] = {
        {"Panel", &Hierarchy::panel},
        {"Panel/Button", &Hierarchy::button},
        {"Panel/Label", &Hierarchy::label},
        {"Button", nullptr},  // a grandchild is not a direct child
        {"", nullptr},
        {"Panel/", nullptr},
        {"/Panel", nullptr},
        {"Panel//Button", nullptr},
        {"Panel/Button/Icon", nullptr},
        {"Missing", nullptr},
    };
    for (const auto& c : cases) {
        // A null member pointer must not be applied to the object, so it is turned into a plain
        // null pointer here.
        SceneObject* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ(window->find(c.path), expected) << '"' << c.path << '"';
    }
}

TEST_F(Hierarchy, ChildrenKeepTheirOrderAndIndexesAreChecked) {
    EXPECT_THAT(panel->children(), ElementsAre(button, label));
    EXPECT_EQ(panel->child(1), label);
    // Panel has two children, so 1 is the last valid index and 2 is the first one refused.
    EXPECT_THROW(panel->child(2), std::out_of_range);
    EXPECT_EQ(&button->root(), window);
    EXPECT_EQ(button->parent(), panel);
    // The transforms form the same tree as the objects: the parent transform leads back to Panel.
    EXPECT_EQ(&button->transform().parent()->sceneObject(), panel);
}

TEST_F(Hierarchy, ActiveInHierarchyNeedsEveryAncestorActive) {
    panel->setActive(false);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(button->activeInHierarchy());
    EXPECT_EQ(panel->find("Button"), button);  // lookups still see inactive children
    EXPECT_EQ(engine.find("Button"), nullptr);  // the scene-wide lookup does not

    // Button's own flag was never changed, so leaving the inactive Panel for the active Window is
    // enough to make it active again.
    button->setParent(window);
    EXPECT_TRUE(button->activeInHierarchy());
    // Panel is switched back on so that Window, two levels above Label, is the only inactive
    // ancestor left.
    panel->setActive(true);
    window->setActive(false);
    EXPECT_FALSE(label->activeInHierarchy());
}

TEST_F(Hierarchy, SceneWideLookupTakesTheFirstActiveObjectDepthFirst) {
    // This second Button is a root and so sits higher than the one under Panel. It still loses,
    // because the search walks all of Window's tree before it reaches the next root.
    SceneObject* second = engine.createObject("Button");
    EXPECT_EQ(engine.find("Button"), button);
    panel->setActive(false);
    EXPECT_EQ(engine.find("Button"), second);
    EXPECT_EQ(engine.find("Nobody"), nullptr);
}

TEST_F(Hierarchy, WorldPlacementFollowsTheParentChain) {
    window->transform().setLocalPosition({1, 2, 3});
    window->transform().setLocalEulerAngles({0, 90, 0});
    window->transform().setLocalScale({2, 2, 2});
    panel->transform().setLocalPosition({1, 0, 0});
    panel->transform().setLocalEulerAngles({0, 0, 90});

    // (1,0,0) scaled to (2,0,0), turned 90 degrees about Y to (0,0,-2).
    expectNear(panel->transform().position(), {1, 2, 1});
    expectNear(panel->transform().eulerAngles(), {0, 90, 90});
    // The scales multiply along the chain: 2 from Window times 1 from Panel on each axis.
    expectNear(panel->transform().lossyScale(), {2, 2, 2});

    // Sets a world position below scaled and turned parents, so the local position has to be
    // worked back from it. Sending that local position through Panel's transform must give the
    // same world point again.
    button->transform().setPosition({5, 5, 5});
    expectNear(button->transform().position(), {5, 5, 5});
    expectNear(panel->transform().transformPoint(button->transform().localPosition()), {5, 5, 5});

    // A world rotation of zero has to cancel the turns of Window and Panel, so Button's X axis
    // points along the world's X axis.
    button->transform().setEulerAngles({0, 0, 0});
    expectNear(button->transform().rotation() * Vector3{1, 0, 0}, {1, 0, 0});
}

TEST_F(Hierarchy, ReparentingKeepsTheWorldPlacementOrTheLocalValues) {
    window->transform().setLocalPosition({10, 0, 0});
    window->transform().setLocalScale({2, 2, 2});
    SceneObject* other = engine.createObject("Other");
    other->transform().setLocalPosition({0, 5, 0});

    button->transform().setLocalPosition({1, 1, 1});
    // Window's offset and scale give 10 + 2 * 1 on X and 2 * 1 on Y and Z, so this is (12, 2, 2).
    const Vector3 world = button->transform().position();
    // By default the world placement is kept and the local values change. Other has a scale of 1,
    // so Button must take on the scale of 2 that it had from Window.
    button->setParent(other);
    expectNear(button->transform().position(), world);
    expectNear(button->transform().lossyScale(), {2, 2, 2});

    label->transform().setLocalPosition({1, 1, 1});
    // With false the local values are kept and the world placement changes: (0, 5, 0) plus (1, 1,
    // 1) gives (1, 6, 1).
    label->setParent(other, false);
    expectNear(label->transform().localPosition(), {1, 1, 1});
    expectNear(label->transform().position(), {1, 6, 1});
    EXPECT_THAT(other->children(), ElementsAre(button, label));
    EXPECT_THAT(panel->children(), testing::IsEmpty());

    // A null parent turns the object into a root, placed after the existing ones.
    label->setParent(nullptr);
    EXPECT_EQ(engine.roots().back(), label);
}

TEST_F(Hierarchy, ReparentingRejectsCyclesAndMixingTemplatesWithTheScene) {
    // Button is a descendant of Window, so this would close a loop in the tree. An object as its
    // own parent is the shortest such loop.
    EXPECT_THROW(window->setParent(button), std::invalid_argument);
    EXPECT_THROW(panel->setParent(panel), std::invalid_argument);
    auto templ = SceneObject::createTemplate("Template");
    EXPECT_THROW(button->setParent(templ.get()), std::invalid_argument);
    // The opposite direction: a null parent would make a template's node a root of the scene.
    EXPECT_THROW(templ->createChild("node")->setParent(nullptr), std::invalid_argument);
    // The refused calls above leave Button where it was.
    EXPECT_EQ(button->parent(), panel);
}

TEST_F(Hierarchy, FlagsAndTheSurviveMarkStayWithTheObject) {
    button->setLayer(5);
    button->setStatic(true);
    button->markSurvivesSceneLoad();
    EXPECT_EQ(button->layer(), 5);
    EXPECT_TRUE(button->isStatic());
    EXPECT_TRUE(window->survivesSceneLoad());  // the mark goes on the root
    EXPECT_FALSE(button->survivesSceneLoad());
}

}  // namespace
