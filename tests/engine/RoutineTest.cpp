/*
 * Exercises coroutines that components start and engine frames advance: startRoutine runs a body
 * up to its first suspension, and later steps resume it until it ends, fails, is stopped or loses
 * its component. Bodies write entries such as "c2@1", text and frame number, into a journal, so
 * the frame of a resumption can be compared exactly. The handle returned at the start reports
 * progress and can be awaited by other routines. Engine and journal are passed as pointers and
 * have to outlive the bodies that use them.
 */
#include "Probe.h"

#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

using engine::Component;
using base::ConsoleCapture;
using engine::Engine;
using engine::Routine;
using engine::RoutineHandle;
using engine::SceneObject;
using engine::WaitSeconds;
using engine_test::Journal;
using testing::ElementsAre;

namespace {

class Host : public Component {};

// Routine bodies take what they use as parameters: those live in the
// coroutine frame, unlike a lambda's captures.
std::string at(const Engine* engine, const std::string& text) {
    return text + "@" + std::to_string(engine->frameCount());
}

// Yields 1 to steps and needs one more resumption after the last yield to write its end. The name
// is taken by value because a reference to a temporary would dangle after the first suspension.
Routine counter(const Engine* engine, Journal* journal, std::string name, int steps) {
    for (int i = 1; i <= steps; ++i) {
        journal->push_back(at(engine, name + std::to_string(i)));
        co_yield i;
    }
    journal->push_back(at(engine, name + ".end"));
}

// Never suspends, so it is over as soon as it is run; co_return is what makes it a coroutine.
Routine immediate(Journal* journal) {
    journal->push_back("immediate");
    co_return;
}

Routine waitThenNote(const Engine* engine, Journal* journal, double seconds) {
    co_await WaitSeconds{seconds};
    journal->push_back(at(engine, "resumed"));
}

class Fixture : public testing::Test {
protected:
    Journal journal;
    Engine engine;
    Host* host = engine.createObject("host")->addComponent<Host>();
};

using Routines = Fixture;

TEST_F(Routines, FirstStepRunsAtStartThenOneStepPerFrame) {
    const RoutineHandle routine = host->startRoutine(counter(&engine, &journal, "c", 3));
    EXPECT_THAT(journal, ElementsAre("c1@0"));
    EXPECT_TRUE(routine.running());
    // The yielded value is stored as std::any, so the cast must name its exact type, int.
    EXPECT_EQ(std::any_cast<int>(routine.current()), 1);

    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(std::any_cast<int>(routine.current()), 3);
    engine.step(0.1);
    EXPECT_THAT(journal, ElementsAre("c1@0", "c2@1", "c3@2", "c.end@3"));
    EXPECT_TRUE(routine.finished());
    EXPECT_EQ(std::any_cast<int>(routine.current()), 3);  // the last value stays
}

TEST(RoutineTiming, WaitSecondsResumesInTheFrameInWhichThatMuchGameTimeHasPassed) {
    struct Case {
        double seconds;
        double delta;
        const char* expected;
    };
    // The wait ends in the first frame whose accumulated time reaches it: 0.25 s in frames of 0.1
    // s is short at 0.2 and met at 0.3, frame 3. Rounding must not cost a frame either, as with
    // three frames of 1/30 s for 0.1 s.
    const Case cases[] = {
        {0.5, 0.1, "resumed@5"},
        {0.1, 1.0 / 30, "resumed@3"},
        {0.25, 0.1, "resumed@3"},
        {0.0, 0.1, "resumed@1"},  // at least the next frame
        {-1.0, 0.1, "resumed@1"},
    };
    for (const auto& c : cases) {
        Journal notes;
        // A new engine for each case starts the frame count at 0. The limit of 20 frames in the
        // loop below turns a wait that never ends into a failed comparison.
        Engine own;
        own.createObject("host")->addComponent<Host>()->startRoutine(waitThenNote(&own, &notes, c.seconds));
        while (notes.empty() && own.frameCount() < 20) own.step(c.delta);
        EXPECT_THAT(notes, ElementsAre(c.expected)) << c.seconds << " s in frames of " << c.delta;
    }
}

Routine parentOf(const Engine* engine, Journal* journal) {
    journal->push_back(at(engine, "parent.begin"));
    co_await counter(engine, journal, "child", 2);
    journal->push_back(at(engine, "parent.end"));
}

TEST_F(Routines, ARoutineWaitsForANestedRoutineAndContinuesInTheFrameItEnds) {
    host->startRoutine(parentOf(&engine, &journal));
    for (int i = 0; i < 3; ++i) engine.step(0.1);
    // The parent resumes in frame 2, right after the child's last entry, without losing a frame to
    // the nesting.
    EXPECT_THAT(journal, ElementsAre("parent.begin@0", "child1@0", "child2@1", "child.end@2", "parent.end@2"));
}

// Takes a pointer because the handle is assigned only after this routine has started. The first
// yield puts off reading it until the next frame.
Routine waitForLater(const Engine* engine, Journal* journal, const RoutineHandle* later) {
    co_yield {};
    co_await *later;
    journal->push_back(at(engine, "waiter.end"));
}

TEST_F(Routines, AWaiterEarlierInTheListStillContinuesInTheFrameTheOtherEnds) {
    RoutineHandle later;
    host->startRoutine(waitForLater(&engine, &journal, &later));
    later = host->startRoutine(counter(&engine, &journal, "later", 2));
    for (int i = 0; i < 3; ++i) engine.step(0.1);
    // The waiter was started first, so its turn in frame 2 comes before the other routine ends. It
    // must be looked at again in that frame, or its entry would read @3.
    EXPECT_THAT(journal, ElementsAre("later1@0", "later2@1", "later.end@2", "waiter.end@2"));
}

Routine awaitImmediate(Journal* journal) {
    co_await immediate(journal);
    journal->push_back("after");
}

TEST_F(Routines, WaitingForARoutineThatEndsAtOnceDoesNotSuspend) {
    const RoutineHandle routine = host->startRoutine(awaitImmediate(&journal));
    // Both entries are there without any engine step, all written inside startRoutine.
    EXPECT_THAT(journal, ElementsAre("immediate", "after"));
    EXPECT_TRUE(routine.finished());
}

// Its destructor shows when the locals of a suspended routine are released.
struct Guard {
    Journal* journal;
    ~Guard() { journal->push_back("released"); }
};

Routine forever(Journal* journal) {
    Guard guard{journal};
    while (true) co_yield {};
}

// The handle is taken by value, so the coroutine frame holds its own copy.
Routine waitFor(const Engine* engine, Journal* journal, RoutineHandle other) {
    co_await other;
    journal->push_back(at(engine, "other ended"));
}

TEST_F(Routines, RoutinesEndWithTheirComponent) {
    const RoutineHandle endless = host->startRoutine(forever(&journal));
    Host* watcher = engine.createObject("watcher")->addComponent<Host>();
    watcher->startRoutine(waitFor(&engine, &journal, endless));
    engine.step(0.1);
    EXPECT_TRUE(endless.running());

    // Destroying the component frees the suspended frame at once, hence "released" before any
    // step. The watcher belongs to another component and survives; it sees the end in the next
    // frame, number 2.
    engine.destroyImmediate(host);
    EXPECT_THAT(journal, ElementsAre("released"));
    EXPECT_TRUE(endless.finished());
    engine.step(0.1);
    EXPECT_THAT(journal, ElementsAre("released", "other ended@2"));
}

TEST_F(Routines, StoppedByHandleOnlyThroughTheirOwnComponent) {
    const RoutineHandle routine = host->startRoutine(counter(&engine, &journal, "c", 5));
    Host* other = engine.createObject("other")->addComponent<Host>();
    // Naming a routine of another component has no effect and raises no error.
    other->stopRoutine(routine);
    EXPECT_TRUE(routine.running());

    engine.step(0.1);
    host->stopRoutine(routine);
    EXPECT_TRUE(routine.finished());
    engine.step(0.1);
    EXPECT_THAT(journal, ElementsAre("c1@0", "c2@1"));
    host->stopRoutine(routine);  // a finished routine is left alone
    host->stopRoutine(RoutineHandle{});
}

// Destroys the component that owns the running body, so the coroutine frame must not be freed
// until the body suspends; the lines up to the yield still execute.
Routine destroyOwnComponent(Engine* engine, Journal* journal, Component* owner) {
    engine->destroyImmediate(owner);
    journal->push_back("still running");
    co_yield {};
    journal->push_back("never");
}

TEST_F(Routines, ARoutineDestroyingItsOwnComponentEndsAtItsNextSuspension) {
    const RoutineHandle routine = host->startRoutine(destroyOwnComponent(&engine, &journal, host));
    // The whole sequence happens inside startRoutine, which returns a handle to a routine that has
    // already ended.
    EXPECT_TRUE(routine.finished());
    engine.step(0.1);
    EXPECT_THAT(journal, ElementsAre("still running"));
}

Routine failing() {
    // Puts the failure into a later frame, so that it meets the engine's step and not the
    // startRoutine call.
    co_yield {};
    throw std::runtime_error("boom");
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
    ConsoleCapture console;
    const RoutineHandle routine = host->startRoutine(failing());
    engine.step(0.1);
    EXPECT_TRUE(routine.finished());
    EXPECT_EQ(console.count("Routine of (anonymous namespace)::Host failed: boom"), 1u);
}

TEST_F(Routines, StartingNeedsALiveComponentInTheScene) {
    auto templ = SceneObject::createTemplate("template");
    // The component is alive but belongs to a template outside the scene, which is enough to
    // refuse the start.
    Host* onTemplate = templ->addComponent<Host>();
    EXPECT_THROW(onTemplate->startRoutine(immediate(&journal)), std::logic_error);

    Routine routine = immediate(&journal);
    // Leaves the first variable without a coroutine, and starting that is an invalid argument.
    Routine moved = std::move(routine);
    EXPECT_THROW(host->startRoutine(std::move(routine)), std::invalid_argument);
    // Calling a routine function runs none of its body; that waits for a successful start, which
    // neither attempt reached.
    EXPECT_TRUE(journal.empty());  // an unstarted routine never runs
}

}  // namespace
