// FrameStepSwitchTest — components switching their late and fixed steps off
// and back on at run time: skipped while off, back in their place when on.
#include "Probe.h"

#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using engine::Engine;
using engine_test::Journal;
using engine_test::Probe;
using testing::ElementsAre;

namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame at the default fixed step

// A probe whose steps the test switches.
class Switchable : public Probe {
public:
    using Probe::Probe;
    void late(bool on) { enableFrameSteps(LateUpdates, on); }
    void fixed(bool on) { enableFrameSteps(FixedUpdates, on); }
};

// Each test gets a fresh fixture from GoogleTest, so the journal starts empty and the engine's
// frame count starts over.
class FrameStepSwitch : public testing::Test {
protected:
    // The label names both the object and its probe, so the journal reads "A.update" for add("A").
    // Components join the engine in call order, and the tests rely on that order rather than on
    // the labels.
    Switchable* add(const std::string& label, Probe::Actions actions = {}) {
        return engine.createObject(label)->addComponent<Switchable>(journal, label, actions);
    }
    // The steps of one frame whose name ends in `step`.
    Journal frame(const std::string& step) {
        // Every call runs one more frame, so two calls in a row look at two successive frames and
        // not at the same one twice. Clearing first keeps the entries of earlier frames and of
        // awake out of the result.
        journal.clear();
        engine.step(kFrame);
        Journal picked;
        // The dot ties the match to the whole step name after the label.
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
                     [&](const std::string& entry) { return entry.ends_with("." + step); });
        return picked;
    }

    Journal journal;
    // Declared after the journal, so it is destroyed first and the journal outlives the components
    // that hold it.
    Engine engine;
};

TEST_F(FrameStepSwitch, AStepSwitchedOffIsSkippedAndComesBackInItsPlace) {
    add("A");
    Switchable* b = add("B");
    add("C");
    // A full frame with every step on, so that B is switched off after it has already taken part.
    engine.step(kFrame);

    b->late(false);
    b->fixed(false);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("A.lateUpdate", "C.lateUpdate"));
    EXPECT_THAT(frame("fixedUpdate"), ElementsAre("A.fixedUpdate", "C.fixedUpdate"));
    EXPECT_THAT(frame("update"), ElementsAre("A.update", "B.update", "C.update")) << "other steps are untouched";

    // Only the late step returns here. The fixed step has its own switch and stays off until it is
    // turned on below.
    b->late(true);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("A.lateUpdate", "B.lateUpdate", "C.lateUpdate"));
    EXPECT_THAT(frame("fixedUpdate"), ElementsAre("A.fixedUpdate", "C.fixedUpdate"));
    b->fixed(true);
    EXPECT_THAT(frame("fixedUpdate"), ElementsAre("A.fixedUpdate", "B.fixedUpdate", "C.fixedUpdate"));
}

TEST_F(FrameStepSwitch, OffAndOnWithinOneFrameLeavesTheStepAsItWas) {
    Switchable* b = add("B");
    // Captured by reference: A switches B off and on during frames 1 and 2, then leaves it alone
    // in frame 3. B must keep its place ahead of A both in the frame of the switching and in the
    // one after.
    bool toggle = true;
    add("A", {.update = [&](Probe&) {
                  if (!toggle) return;
                  b->late(false);
                  b->late(true);
              }});
    engine.step(kFrame);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("B.lateUpdate", "A.lateUpdate"));
    toggle = false;
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("B.lateUpdate", "A.lateUpdate"));
}

TEST_F(FrameStepSwitch, BetweenFramesComponentsComeBackInTheOrderTheyWereAdded) {
    Switchable* b = add("B");
    Switchable* a = add("A");
    engine.step(kFrame);
    a->late(false);
    b->late(false);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre());
    // A returns before B, the reverse of the order they were added in, yet the next frame runs B
    // first.
    a->late(true);
    b->late(true);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("B.lateUpdate", "A.lateUpdate"));
}

TEST_F(FrameStepSwitch, OnAgainDuringALaterFrameTakesEffectNextFrame) {
    Switchable* b = add("B");
    add("A", {.update = [&](Probe& self) {
                  // Frame 3 is the second of the two checked frames below. The update runs ahead
                  // of that frame's late steps, and B still waits for frame 4.
                  if (self.label() == "A" && engine.frameCount() == 3) b->late(true);
              }});
    engine.step(kFrame);
    b->late(false);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("A.lateUpdate"));  // frame 2: B leaves its list
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("A.lateUpdate"));  // frame 3: switched on during it
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("B.lateUpdate", "A.lateUpdate"));
}

TEST_F(FrameStepSwitch, AComponentDestroyedWhileWaitingToComeBackIsDropped) {
    Switchable* b = add("B");
    b->late(false);
    engine.step(kFrame);
    add("A", {.update = [&](Probe&) {
                  if (b) {
                      b->late(true);
                      engine.destroyImmediate(b);
                      // The pointer is cleared so that A's update in the next frame does not touch
                      // the destroyed component.
                      b = nullptr;
                  }
              }});
    engine.step(kFrame);
    EXPECT_THAT(frame("lateUpdate"), ElementsAre("A.lateUpdate"));
}

TEST_F(FrameStepSwitch, AStepSwitchedOffBeforeStartIsNeverCalled) {
    // The cast holds because add() creates nothing but Switchable components. Only the late step
    // is switched off, so the ordinary update still runs.
    add("A", {.awake = [](Probe& self) { static_cast<Switchable&>(self).late(false); }});
    EXPECT_THAT(frame("lateUpdate"), ElementsAre());
    EXPECT_THAT(frame("update"), ElementsAre("A.update"));
}

}  // namespace
