/*
 * Checks calls that a component asks for by operation name with invoke() and that the engine runs
 * later, once enough game time has passed. Restarter registers its methods under names and logs
 * "label.operation@frame" to a Journal, so one comparison covers what ran, in which order and in
 * which frame. The tests vary where a call is asked for and what happens before it is due, such as
 * destruction, cancelling or copying.
 */
#include "Probe.h"

#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

using engine::Component;
using base::ConsoleCapture;
using engine::Engine;
using engine::SceneObject;
using engine_test::Journal;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Mirrors how a boot component hands a restart over: a finish operation
// that asks for another one after 0 seconds.
class Restarter : public Component {
public:
    explicit Restarter(Journal& journal) : journal_(&journal) {
        defineOperation("executeRestart", &Restarter::executeRestart);
        defineOperation("doFinish", &Restarter::doFinish);
        defineOperation("fail", &Restarter::fail);
    }
    // The copy shares the journal pointer and starts with the same label, so a test must relabel
    // it to tell the two apart.
    std::shared_ptr<Component> clone() const override { return std::make_shared<Restarter>(*this); }

    std::string label = "original";

private:
    void note(const std::string& what) {
        const Engine& engine = this->engine();
        journal_->push_back(label + "." + what + "@" + std::to_string(engine.frameCount()));
    }
    void executeRestart() { note("executeRestart"); }
    void doFinish() {
        note("doFinish");
        invoke("executeRestart", 0);
    }
    void fail() { throw std::runtime_error("restart failed"); }

    Journal* journal_;
};

class DelayedCalls : public testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it; the components hold its address
    // until the engine is gone.
    Journal journal;
    Engine engine;
    SceneObject* boot = engine.createObject("boot");
    Restarter* restarter = boot->addComponent<Restarter>(journal);
};

TEST(DelayedCallTiming, ADelayRunsInTheFrameInWhichThatMuchGameTimeHasPassed) {
    struct Case {
        double delay;
        double delta;
        const char* expected;
    };
    // A call is due in the first frame whose total time reaches the delay: with 0.03 s frames,
    // three give 0.09 and the fourth 0.12, so frame 4. Three frames of 1/30 s must count as the
    // full 0.1 s despite rounding, and a negative delay acts like zero.
    const Case cases[] = {
        {0.1, 0.05, "original.executeRestart@2"}, {0.1, 0.1, "original.executeRestart@1"},
        {0.1, 0.03, "original.executeRestart@4"}, {0.1, 1.0 / 30, "original.executeRestart@3"},
        {0.1, 0.04, "original.executeRestart@3"}, {0.0, 0.5, "original.executeRestart@1"},
        {-2.0, 0.5, "original.executeRestart@1"},
    };
    for (const auto& c : cases) {
        Journal notes;
        Engine own;
        auto* component = own.createObject("boot")->addComponent<Restarter>(notes);
        component->invoke("executeRestart", c.delay);
        EXPECT_TRUE(notes.empty());  // never inside the call that asked
        while (notes.empty() && own.frameCount() < 20) own.step(c.delta);
        EXPECT_THAT(notes, ElementsAre(c.expected)) << c.delay << " s in frames of " << c.delta;
    }
}

TEST_F(DelayedCalls, ZeroSecondsAskedDuringTheProcessingWaitsForTheNextOne) {
    restarter->invoke("doFinish", 0.1);
    // doFinish is due at 0.1 s, in frame 2, and the call it asks for waits for frame 3. The fourth
    // step shows that neither repeats.
    for (int i = 0; i < 4; ++i) engine.step(0.05);
    EXPECT_THAT(journal, ElementsAre("original.doFinish@2", "original.executeRestart@3"));
}

TEST_F(DelayedCalls, ZeroSecondsAskedDuringAnUpdateRunsLaterInTheSameFrame) {
    boot->addComponent<engine_test::Probe>(journal, "P", engine_test::Probe::Actions{.update = [&](engine_test::Probe&) {
                                               restarter->invoke("executeRestart", 0);
                                               journal.push_back("after invoke");
                                           }});
    // Delayed calls are processed after lateUpdate, so one asked for in update() still makes the
    // same frame.
    engine.step(0.05);
    EXPECT_THAT(journal, ElementsAre("P.awake", "P.start", "P.fixedUpdate", "P.fixedUpdate", "P.update",
                                     "after invoke", "P.lateUpdate", "original.executeRestart@1"));
}

TEST_F(DelayedCalls, CallsOfADestroyedComponentDoNotRun) {
    restarter->invoke("executeRestart", 0.1);
    engine.destroy(restarter);  // gone at the end of the first frame
    engine.step(0.05);
    auto* second = engine.createObject("second")->addComponent<Restarter>(journal);
    second->invoke("executeRestart", 0.1);
    engine.destroyImmediate(second->sceneObject());
    // Both delays are over by this step, so only the destruction keeps the calls from running.
    engine.step(0.1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DelayedCalls, CancelledCallsDoNotRun) {
    restarter->invoke("executeRestart", 0.1);
    restarter->invoke("doFinish", 0.1);
    EXPECT_TRUE(restarter->isInvoking("executeRestart"));
    restarter->cancelInvoke("executeRestart");
    EXPECT_FALSE(restarter->isInvoking("executeRestart"));
    engine.step(0.1);
    // doFinish has just asked for executeRestart again; without this the next step would log it in
    // frame 2.
    restarter->cancelInvoke();
    engine.step(0.1);
    EXPECT_THAT(journal, ElementsAre("original.doFinish@1"));
}

TEST_F(DelayedCalls, AnUnknownOperationNameIsAClearError) {
    try {
        // A misspelled name is refused by invoke() itself, not later when the call would be due.
        restarter->invoke("executeRestrat", 0);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("has no operation named \"executeRestrat\""));
        EXPECT_THAT(error.what(), HasSubstr("Restarter"));
    }
    EXPECT_THROW(restarter->invoke("executeRestart", std::nan("")), std::invalid_argument);
    engine.step(0.1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(DelayedCalls, AFailingOperationIsLoggedAndLaterCallsStillRun) {
    ConsoleCapture console;
    restarter->invoke("fail", 0);
    restarter->invoke("executeRestart", 0);
    // Both calls fall in this frame; the exception from the first goes to the console instead of
    // leaving step().
    engine.step(0.1);
    EXPECT_EQ(console.count("Restarter.fail failed: restart failed"), 1u);
    EXPECT_THAT(journal, ElementsAre("original.executeRestart@1"));
}

TEST_F(DelayedCalls, ACopyRunsItsOwnOperations) {
    auto* copy = engine.instantiate(*boot)->getComponent<Restarter>();
    copy->label = "copy";
    copy->invoke("executeRestart", 0);
    engine.step(0.1);
    // An operation still tied to the component it was copied from would log "original" here.
    EXPECT_THAT(journal, ElementsAre("copy.executeRestart@1"));
}

}  // namespace
