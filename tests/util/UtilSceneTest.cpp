// UtilSceneTest — lookups of children and siblings by name and path,
// clearing children at the end of the frame, and the typed Get and Add.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "util/Util.h"

using engine::Engine;
using engine::SceneObject;
using KSFramework::Util;

namespace {

// Writes its object's name into a shared list when it is destroyed.
class Mourner : public engine::Component {
public:
    // The list is held by reference and written at destruction, so it must outlive the component.
    // In the test below the step destroys the rows while the list is still in scope.
    explicit Mourner(std::vector<std::string>& gone) : gone_(gone) {}

protected:
    void onDestroy() override { gone_.push_back(sceneObject()->name()); }

private:
    std::vector<std::string>& gone_;
};

// The id tells instances of the same type apart, and clone copies it along with the rest.
class Marker : public engine::Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Marker>(*this); }
    int id = 0;
};

class Other : public engine::Component {};

// The tree is Window with the children Panel and Close, and Panel with Button and Label. Members
// are initialised in the order of declaration, so engine has to come first and a parent before its
// children.
class UtilScene : public testing::Test {
public:  // the lookup tables name these members
    Engine engine;
    SceneObject* window = engine.createObject("Window");
    SceneObject* panel = window->createChild("Panel");
    SceneObject* button = panel->createChild("Button");
    SceneObject* label = panel->createChild("Label");
    SceneObject* close = window->createChild("Close");
};

TEST_F(UtilScene, ChildFindsADirectChildByNameAndWalksDownAPath) {
    // Pointers to members let the table name objects of the fixture; they are resolved against the
    // running test inside the loop. The fixture's members must be public for this, as a derived
    // test class may not form &UtilScene::window from a protected member.
    struct Case {
        SceneObject* UtilScene::*start;
        const char* subnode;
        SceneObject* UtilScene::*expected;  // null member: nothing found
    };
    const Case cases[] = {
        {&UtilScene::window, "Panel/Button", &UtilScene::button},
        {&UtilScene::window, "Button", nullptr},  // a grandchild is not a direct child
        {&UtilScene::panel, "Button", &UtilScene::button},
        {&UtilScene::window, "Close", &UtilScene::close},
        {&UtilScene::window, "Panel/Missing", nullptr},
        {&UtilScene::window, "Window", nullptr},  // the start itself is not under itself
        {&UtilScene::window, "", nullptr},
    };
    for (const auto& c : cases) {
        SceneObject* start = this->*c.start;
        // A null member pointer must not be applied to an object, so it is turned into a null
        // result first.
        SceneObject* expected = c.expected ? this->*c.expected : nullptr;
        SCOPED_TRACE(start->name() + " / \"" + c.subnode + "\"");
        EXPECT_EQ(Util::Child(start, c.subnode), expected);
        // The overload for transforms has to give the same answer as the one for objects.
        EXPECT_EQ(Util::Child(&start->transform(), c.subnode), expected);
    }
}

TEST_F(UtilScene, ChildPrefersTheDirectChildOverADeeperNamesake) {
    // Now two objects are called Button, one directly under Window and one under Panel. The plain
    // name must find the near one, the path the deep one.
    SceneObject* direct = window->createChild("Button");
    EXPECT_EQ(Util::Child(window, "Button"), direct);
    EXPECT_EQ(Util::Child(window, "Panel/Button"), button);
}

TEST_F(UtilScene, PeerLooksUnderTheParent) {
    struct Case {
        SceneObject* UtilScene::*start;
        const char* subnode;
        SceneObject* UtilScene::*expected;
    };
    // The path is walked from the parent of the start: from Panel, "Panel/Label" goes up to
    // Window, then down through Panel itself to Label. That is also why Button finds itself by
    // name.
    const Case cases[] = {
        {&UtilScene::button, "Label", &UtilScene::label},
        {&UtilScene::button, "Button", &UtilScene::button},  // its own name finds itself
        {&UtilScene::panel, "Close", &UtilScene::close},
        {&UtilScene::panel, "Panel/Label", &UtilScene::label},
        {&UtilScene::button, "Close", nullptr},  // not a sibling
        {&UtilScene::window, "Panel", nullptr},  // a root has no parent
        {&UtilScene::window, "Window", nullptr},
    };
    for (const auto& c : cases) {
        SceneObject* start = this->*c.start;
        SceneObject* expected = c.expected ? this->*c.expected : nullptr;
        SCOPED_TRACE(start->name() + " / \"" + c.subnode + "\"");
        EXPECT_EQ(Util::Peer(start, c.subnode), expected);
        EXPECT_EQ(Util::Peer(&start->transform(), c.subnode), expected);
    }
}

TEST_F(UtilScene, LookupsFromNullAnswerNull) {
    // The casts choose the overload, since a bare nullptr would fit more than one of them.
    EXPECT_EQ(Util::Child(static_cast<SceneObject*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Child(static_cast<engine::Transform*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Peer(static_cast<SceneObject*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Peer(static_cast<engine::Transform*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Get<Marker>(static_cast<SceneObject*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Get<Marker>(static_cast<engine::Transform*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Get<Marker>(static_cast<engine::Component*>(nullptr), "Panel"), nullptr);
    EXPECT_EQ(Util::Add<Marker>(static_cast<SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(Util::Add<Marker>(static_cast<engine::Transform*>(nullptr)), nullptr);
}

TEST_F(UtilScene, ClearChildDestroysEveryChildAtTheEndOfTheFrameLastFirst) {
    std::vector<std::string> gone;
    SceneObject* list = engine.createObject("List");
    for (const char* name : {"Row0", "Row1", "Row2"}) list->createChild(name)->addComponent<Mourner>(gone);
    // The middle row gets a child of its own, so a subtree is cleared as well. Cell carries no
    // Mourner and therefore does not appear in the list of names.
    list->child(1)->createChild("Cell");

    Util::ClearChild(&list->transform());
    EXPECT_EQ(list->childCount(), 3u);  // still there while the frame runs
    EXPECT_TRUE(gone.empty());

    // The step ends the frame and carries out the destruction that ClearChild had merely
    // scheduled.
    engine.step(0.1);
    EXPECT_EQ(list->childCount(), 0u);
    EXPECT_EQ(gone, (std::vector<std::string>{"Row2", "Row1", "Row0"}));
    EXPECT_FALSE(list->destroyed());
}

TEST_F(UtilScene, ClearChildOfNullOrOfATemplate) {
    EXPECT_NO_THROW(Util::ClearChild(nullptr));
    // Destruction takes effect at the end of a frame, so the count is meaningful only after a
    // step.
    engine.step(0.1);
    EXPECT_EQ(window->childCount(), 2u);

    auto prefab = SceneObject::createTemplate("Item");
    prefab->createChild("Icon");
    // A template is refused outright, and its child must still be there afterwards.
    EXPECT_THROW(Util::ClearChild(&prefab->transform()), std::invalid_argument);
    EXPECT_EQ(prefab->childCount(), 1u);
}

TEST_F(UtilScene, GetTakesTheFirstComponentOfTheTypeOnTheObjectFound) {
    button->addComponent<Other>();
    auto* first = button->addComponent<Marker>();
    // A second Marker on the same object, which Get must pass over in favour of the earlier one;
    // the Other added before both must not get in the way.
    button->addComponent<Marker>()->id = 2;
    label->addComponent<Other>();

    EXPECT_EQ(Util::Get<Marker>(window, "Panel/Button"), first);
    EXPECT_EQ(Util::Get<Marker>(&panel->transform(), "Button"), first);
    // Starting from a component means looking under its object, and Label has no children. The
    // Marker added here is also the one that the lookup by "Label" below expects.
    EXPECT_EQ(Util::Get<Marker>(label->addComponent<Marker>(), "Button"), nullptr);  // below, not beside
    EXPECT_EQ(Util::Get<Marker>(panel->addComponent<Other>(), "Button"), first);
    EXPECT_EQ(Util::Get<Marker>(panel, "Label"), label->getComponent<Marker>());
    EXPECT_EQ(Util::Get<Marker>(window, "Close"), nullptr);  // found, but has none
    EXPECT_EQ(Util::Get<Marker>(window, "Missing"), nullptr);
}

TEST_F(UtilScene, AddLeavesOnlyTheNewComponentOnceTheFrameEnds) {
    close->addComponent<Marker>()->id = 1;
    close->addComponent<Other>();
    close->addComponent<Marker>()->id = 2;

    // Add replaces: both earlier Markers are marked for destruction while the new one joins them,
    // which makes three until the frame ends. Afterwards the new one remains, and Other, being of
    // a different type, is untouched.
    Marker* added = Util::Add<Marker>(close);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->sceneObject(), close);
    added->id = 3;
    EXPECT_EQ(close->getComponents<Marker>().size(), 3u);  // the old ones go at the end of the frame

    engine.step(0.1);
    EXPECT_EQ(close->getComponents<Marker>(), std::vector<Marker*>{added});
    EXPECT_EQ(close->getComponents<Other>().size(), 1u);

    // Label has no Marker yet, so there is nothing to replace and the new one must survive the
    // step.
    Marker* fresh = Util::Add<Marker>(&label->transform());
    engine.step(0.1);
    EXPECT_EQ(label->getComponents<Marker>(), std::vector<Marker*>{fresh});
}

}  // namespace
