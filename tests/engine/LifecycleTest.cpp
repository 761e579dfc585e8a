/*
 * Drives a real engine frame by frame and checks the order of component steps by comparing the
 * strings that probes append to one shared journal. A typical test builds scene objects, clears
 * the journal to drop the awake entries written while adding, calls engine.step and compares the
 * whole journal, so an extra or missing call fails as surely as a misplaced one. Actions handed to
 * a probe run inside the named step, which lets a test add, destroy or throw in the middle of a
 * frame. One test counts calls in small component classes instead.
 */
#include "Probe.h"

#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using engine::Component;
using base::ConsoleCapture;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using engine_test::Journal;
using engine_test::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame at the default fixed step

class Lifecycle : public testing::Test {
protected:
    Journal journal;  // outlives the engine, whose teardown still writes to it
    Engine engine;
};

TEST_F(Lifecycle, StepsRunInFrameOrderAndStartPrecedesTheFirstUpdate) {
    engine.createObject("a")->addComponent<Probe>(journal, "A");
    EXPECT_THAT(journal, ElementsAre("A.awake"));  // the creation step runs at add

    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("A.awake", "A.start", "A.fixedUpdate", "A.update", "A.lateUpdate",
                                     "A.fixedUpdate", "A.update", "A.lateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateInTheNextFrame) {
    SceneObject* object = engine.createObject("a");
    // Limits the action to one addition; update runs again in the second frame and would otherwise
    // attach another B.
    bool added = false;
    object->addComponent<Probe>(journal, "A", Probe::Actions{.update = [&](Probe& self) {
                                    if (added) return;
                                    added = true;
                                    self.sceneObject()->addComponent<Probe>(journal, "B");
                                }});
    engine.step(kFrame);
    // Drops the first frame, including the B.awake written inside A.update. What remains shows
    // B.start ahead of even the fixed steps of the second frame.
    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update",
                                     "A.lateUpdate", "B.lateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringStartStartsInTheSamePass) {
    engine.createObject("a")->addComponent<Probe>(
        journal, "A",
        Probe::Actions{.start = [&](Probe& self) { self.sceneObject()->addComponent<Probe>(journal, "B"); }});
    // Removes only A.awake. B does not exist yet, so its awake shows up nested between A.start and
    // B.start, and both starts still precede the first fixed step.
    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("A.start", "B.awake", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update",
                                     "B.update", "A.lateUpdate", "B.lateUpdate"));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrame) {
    SceneObject* victim = engine.createObject("victim");
    victim->addComponent<Probe>(journal, "V");
    Ref<SceneObject> victimRef(victim);  // reads null once it is gone
    // The victim was created first, so it has already updated when K asks for its destruction.
    // V.lateUpdate must still come, and V.onDestroy only after the last lateUpdate. In the second
    // frame the reference is empty, so the same action passes null to destroy and must leave K's
    // steps undisturbed.
    engine.createObject("killer")->addComponent<Probe>(
        journal, "K", Probe::Actions{.update = [&](Probe&) { engine.destroy(victimRef.get()); }});
    // Two frames of 0.02 s add up to 0.04 s, far below 1.0 s, so no fixedUpdate entry becomes due.
    engine.setFixedDeltaTime(1.0);  // no fixed steps in these frames
    journal.clear();

    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("V.start", "K.start", "V.update", "K.update", "V.lateUpdate", "K.lateUpdate",
                                     "V.onDestroy"));
    EXPECT_EQ(victimRef, nullptr);
    EXPECT_EQ(engine.roots().size(), 1u);

    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("K.update", "K.lateUpdate"));
}

TEST_F(Lifecycle, DestroyingAnObjectDestroysItsComponentsAndChildren) {
    SceneObject* parent = engine.createObject("parent");
    parent->addComponent<Probe>(journal, "P1");
    parent->addComponent<Probe>(journal, "P2");
    SceneObject* child = parent->createChild("child");
    auto* childProbe = child->addComponent<Probe>(journal, "C");
    // The raw pointers must not be used once the parent is destroyed. These references can still
    // be asked, and they cover the object, its component and its transform separately.
    Ref<SceneObject> childRef(child);
    Ref<Component> childProbeRef(childProbe);
    Ref<engine::Transform> childTransform(&child->transform());
    journal.clear();

    engine.destroyImmediate(parent);
    // An object's own components go first, in the order they were added, and the child's follow.
    EXPECT_THAT(journal, ElementsAre("P1.onDestroy", "P2.onDestroy", "C.onDestroy"));
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(childProbeRef, nullptr);
    EXPECT_EQ(childTransform, nullptr);
    EXPECT_THAT(engine.roots(), IsEmpty());
    engine.step(kFrame);
    // Still the three onDestroy entries: the frame after the destruction calls nothing on the
    // destroyed probes.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheRestOfTheObject) {
    SceneObject* object = engine.createObject("a");
    auto* first = object->addComponent<Probe>(journal, "A");
    object->addComponent<Probe>(journal, "B");
    engine.step(kFrame);
    // Requested between two frames, so the removal waits for the end of the next step; until then
    // the lookup below still counts both probes.
    engine.destroy(first);
    EXPECT_EQ(object->getComponents<Probe>().size(), 2u);  // still there until the frame ends
    engine.step(kFrame);
    ASSERT_EQ(object->getComponents<Probe>().size(), 1u);
    EXPECT_EQ(object->getComponent<Probe>()->label(), "B");
}

TEST_F(Lifecycle, AComponentMayDestroyItselfAndItsObjectDuringItsOwnUpdate) {
    SceneObject* object = engine.createObject("a");
    // The action goes on using self after destroying its object, so the component has to stay in
    // memory until its running step returns. Reading the label afterwards would otherwise touch
    // freed memory.
    object->addComponent<Probe>(journal, "A", Probe::Actions{.update = [&](Probe& self) {
                                    engine.destroyImmediate(self.sceneObject());
                                    journal.push_back(self.label() + ".afterDestroy");
                                }});
    object->addComponent<Probe>(journal, "B");
    journal.clear();
    engine.step(kFrame);
    // B.update and both lateUpdate calls are absent: once destroyed, a component is skipped for
    // the rest of the frame, even where its turn was still to come.
    EXPECT_THAT(journal, ElementsAre("A.start", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update",
                                     "A.onDestroy", "B.onDestroy", "A.afterDestroy"));
    engine.step(kFrame);
    // An unchanged last entry means that the second frame added nothing.
    EXPECT_EQ(journal.back(), "A.afterDestroy");
}

TEST_F(Lifecycle, InactiveObjectsWaitToStartAndGetNoFrameSteps) {
    SceneObject* parent = engine.createObject("parent");
    parent->createChild("child")->addComponent<Probe>(journal, "C");
    // Only the parent is switched off, which is enough to silence the child. The child's awake
    // already ran when it was added, so start is the first step held back.
    parent->setActive(false);
    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, IsEmpty());

    parent->setActive(true);
    engine.step(kFrame);
    // The postponed start comes in the first active frame and before its fixed step, just as for a
    // newly added component.
    EXPECT_THAT(journal, ElementsAre("C.start", "C.fixedUpdate", "C.update", "C.lateUpdate"));
}

// Base classes that override the per-frame steps in ways a lookup of the
// override could miss.
class UpdatesInBase : public Component {
public:
    int updates = 0;

protected:
    void update() override { ++updates; }
};
// Adds no override of its own. The one to call sits one level up, where a check limited to the
// class itself would overlook it.
class InheritsUpdate : public UpdatesInBase {};
// Access is checked against the type through which a call is written, so these overrides cannot be
// named from outside, yet a virtual call through the base still lands here.
class PrivateSteps : public Component {
public:
    int calls = 0;

private:
    void update() override { ++calls; }
    void lateUpdate() override { ++calls; }
    void fixedUpdate() override { ++calls; }
};

TEST_F(Lifecycle, OverridesInABaseClassOrPrivateOnesAreStillCalled) {
    SceneObject* object = engine.createObject("a");
    auto* inherited = object->addComponent<InheritsUpdate>();
    auto* privateSteps = object->addComponent<PrivateSteps>();
    engine.step(kFrame);
    EXPECT_EQ(inherited->updates, 1);
    // One frame of 0.02 s brings one fixedUpdate, one update and one lateUpdate, all counted
    // together.
    EXPECT_EQ(privateSteps->calls, 3);
}

TEST_F(Lifecycle, AFailingStepIsLoggedAndTheFrameGoesOn) {
    ConsoleCapture console;
    SceneObject* object = engine.createObject("a");
    object->addComponent<Probe>(journal, "A",
                                Probe::Actions{.update = [](Probe&) { throw std::runtime_error("boom"); }});
    object->addComponent<Probe>(journal, "B");
    journal.clear();
    engine.step(kFrame);
    // The exception ends only the step that threw it: B.update follows in the same pass, and A
    // itself still gets its lateUpdate.
    EXPECT_THAT(journal, ElementsAre("A.start", "B.start", "A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update",
                                     "A.lateUpdate", "B.lateUpdate"));
    // The logged text names the component's full type, the step and the exception's message.
    const auto errors = console.matching("engine_test::Probe.update failed: boom");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].severity, base::Severity::Error);
}

TEST_F(Lifecycle, AFailingAwakePropagatesFromAddAndLeavesTheComponentAttached) {
    SceneObject* object = engine.createObject("a");
    // Awake runs inside addComponent, so its exception reaches the caller instead of the log. The
    // pointer to the new component is lost with it and has to be looked up again below.
    EXPECT_THROW(object->addComponent<Probe>(
                     journal, "A", Probe::Actions{.awake = [](Probe&) { throw std::runtime_error("no"); }}),
                 std::runtime_error);
    ASSERT_NE(object->getComponent<Probe>(), nullptr);
    engine.step(kFrame);
    // A.awake is present because a probe writes its entry before running the action. The failure
    // does not bar the component from starting.
    EXPECT_THAT(journal, ElementsAre("A.awake", "A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"));
}

TEST_F(Lifecycle, AFailingOnDestroyStillCompletesTheDestructionThenPropagates) {
    SceneObject* object = engine.createObject("a");
    object->addComponent<Probe>(journal, "A",
                                Probe::Actions{.destroy = [](Probe&) { throw std::runtime_error("late"); }});
    object->createChild("child")->addComponent<Probe>(journal, "C");
    Ref<SceneObject> ref(object);
    // The exception is held back until the child has been destroyed too. Were it to leave at once,
    // C.onDestroy would be missing and the root would remain.
    EXPECT_THROW(engine.destroyImmediate(object), std::runtime_error);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(journal.back(), "C.onDestroy");
    EXPECT_THAT(engine.roots(), IsEmpty());
}

TEST_F(Lifecycle, AddingToADestroyedObjectIsAnError) {
    SceneObject* object = engine.createObject("a");
    // A Ref does not keep its object alive, but the shared pointer locked from it does. The calls
    // below therefore meet an object that is destroyed yet still in memory.
    std::shared_ptr<SceneObject> keep = Ref<SceneObject>(object).lock();
    engine.destroyImmediate(object);
    EXPECT_THROW(keep->addComponent<Probe>(journal, "A"), std::logic_error);
    EXPECT_THROW(keep->createChild("child"), std::logic_error);
}

TEST_F(Lifecycle, FocusAndPauseChangesReachActiveObjectsOnce) {
    engine.createObject("on")->addComponent<Probe>(journal, "On");
    SceneObject* off = engine.createObject("off");
    off->addComponent<Probe>(journal, "Off");
    off->setActive(false);
    journal.clear();

    engine.setFocus(false);
    engine.setFocus(false);  // no change, no call
    engine.setPaused(true);
    engine.setPaused(false);
    engine.setFocus(true);
    // Five calls give four entries, since the repeated setFocus(false) changes nothing, and the
    // inactive object hears of none of them.
    EXPECT_THAT(journal, ElementsAre("On.focus(false)", "On.pause(true)", "On.pause(false)", "On.focus(true)"));
    EXPECT_TRUE(engine.hasFocus());
    EXPECT_FALSE(engine.isPaused());
}

TEST_F(Lifecycle, EscapeKeyIsDownDuringExactlyTheNextFrame) {
    std::vector<bool> seen;
    engine.createObject("a")->addComponent<Probe>(
        journal, "A", Probe::Actions{.update = [&](Probe&) { seen.push_back(engine.keyDown(engine::EscapeKey)); }});
    engine.step(kFrame);
    engine.pressKey(engine::EscapeKey);
    // A press takes effect when the next step runs, so asking between the frames still gives
    // false.
    EXPECT_FALSE(engine.keyDown(engine::EscapeKey));
    engine.step(kFrame);
    engine.step(kFrame);
    // One value per frame: before the press, the frame after it, and the one after that, where the
    // key is up again without any release call.
    EXPECT_THAT(seen, ElementsAre(false, true, false));
}

}  // namespace
