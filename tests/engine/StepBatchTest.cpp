// StepBatchTest — a step batch's calls interleaved with the engine's own
// components by enrollment, a failing entry logged as that component's step
// while the pass goes on, and the batch told when each frame ends.
#include "Probe.h"

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StepBatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Component;
using engine::Engine;
using engine_test::Journal;
using engine_test::Probe;
using testing::ElementsAre;

namespace {

constexpr double kFrame = 0.02;  // one fixed step per frame at the default fixed step

// A component whose steps the batch makes; it has none of its own.
class Batched : public Component {
public:
    Batched(std::string label, bool fails) : label(std::move(label)), fails(fails) {}
    std::string label;
    bool fails;
};

// Runs its components' steps from a list of its own, as a batch does.
class ListBatch : public engine::StepBatch {
public:
    // The batch writes to the same journal as the probes, so a single list shows the order of
    // calls across both.
    explicit ListBatch(Journal& journal) : journal_(journal) {}

    // Entries have to arrive in enrollment order, because run stops at the first one whose
    // enrollment is not below its bound. The pointers are borrowed from the scene objects that
    // hold the components.
    void add(Batched* component) { entries_.push_back(component); }

    // Makes the calls due before a given enrollment and leaves next at the first entry not yet
    // reached. With x, A, y, z, B enrolled in that order, a call bounded by A's enrollment runs x
    // alone, and a following call bounded by B's runs y and z.
    void run(Component::FrameSteps step, std::size_t& next, std::uint64_t before) override {
        while (next < entries_.size() && entries_[next]->enrollment() < before) {
            // The cursor moves on before the entry is called. When the entry throws, the next run
            // therefore starts with the one after it instead of failing on the same one again.
            Batched* entry = entries_[next++];
            if (!entry->runsFrameSteps()) continue;
            // Recorded before anything can throw, so lastCalled names the failing component when
            // the exception leaves run.
            last_ = entry;
            journal_.push_back(entry->label + (step == Component::Updates       ? ".update"
                                               : step == Component::LateUpdates ? ".lateUpdate"
                                                                                : ".fixedUpdate"));
            // The step is already in the journal at this point, so a failing entry still shows up
            // as called.
            if (entry->fails && step == Component::Updates) throw std::runtime_error(entry->label + " broke");
        }
    }
    // Valid only once run has called an entry; until then last_ is null.
    const Component& lastCalled() const override { return *last_; }
    void finishFrame() override { journal_.push_back("finishFrame"); }

private:
    Journal& journal_;
    std::vector<Batched*> entries_;
    const Batched* last_ = nullptr;
};

class StepBatches : public testing::Test {
protected:
    // Declared first and so destroyed last, after the engine with its probes and the batch, which
    // all refer to it.
    Journal journal;
    Engine engine;
    ListBatch batch{journal};

    // Creating the component and adding it to the batch in one go keeps the batch's list in the
    // order of creation.
    void batched(const char* label, bool fails = false) {
        batch.add(engine.createObject(label)->addComponent<Batched>(label, fails));
    }
};

TEST_F(StepBatches, EntriesRunInEnrollmentOrderAmongTheEnginesComponents) {
    engine.setStepBatch(&batch);
    batched("x");
    engine.createObject("a")->addComponent<Probe>(journal, "A");
    batched("y");
    batched("z");
    engine.createObject("b")->addComponent<Probe>(journal, "B");
    engine.step(kFrame);
    // Dropping the first frame's entries leaves the second frame alone to be compared.
    journal.clear();
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("x.fixedUpdate", "A.fixedUpdate", "y.fixedUpdate", "z.fixedUpdate",
                                     "B.fixedUpdate", "x.update", "A.update", "y.update", "z.update", "B.update",
                                     "x.lateUpdate", "A.lateUpdate", "y.lateUpdate", "z.lateUpdate", "B.lateUpdate",
                                     "finishFrame"));
}

TEST_F(StepBatches, AFailingEntryIsLoggedAsItsComponentsStepAndThePassGoesOn) {
    engine.setStepBatch(&batch);
    base::ConsoleCapture console;
    batched("x");
    batched("y", true);
    engine.createObject("a")->addComponent<Probe>(journal, "A");
    batched("z");
    engine.step(kFrame);
    journal.clear();
    console.clear();
    engine.step(kFrame);
    // Only the update pass has a failing entry. y.update stays in the list because it is journaled
    // before the throw.
    std::erase_if(journal, [](const std::string& entry) { return !entry.ends_with(".update"); });
    EXPECT_THAT(journal, ElementsAre("x.update", "y.update", "A.update", "z.update"));
    const auto errors = console.matching("Batched.update failed: y broke");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].severity, base::Severity::Error);
}

TEST_F(StepBatches, WithoutABatchTheEngineMakesNoneOfItsCalls) {
    batched("x");
    engine.step(kFrame);
    EXPECT_TRUE(journal.empty());
    // The component was enrolled before the batch was set, and its calls still begin with the next
    // frame.
    engine.setStepBatch(&batch);
    engine.step(kFrame);
    EXPECT_THAT(journal, ElementsAre("x.fixedUpdate", "x.update", "x.lateUpdate", "finishFrame"));
}

}  // namespace
