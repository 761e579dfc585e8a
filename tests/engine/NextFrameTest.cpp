// NextFrameTest — tasks queued for the next frame and the advertising
// identifier that arrives through them.
#include "base/Console.h"
#include "platform/engine/AdvertisingId.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Probe.h"

using engine::AdvertisingId;
using base::ConsoleCapture;
using engine::Engine;
using engine_test::Journal;
using engine_test::Probe;

namespace {

// What a callback received, together with the frame and thread in which it was called.
struct Answer {
    std::string id;
    bool tracking;
    std::string error;
    std::uint64_t frame;
    std::thread::id thread;
};

class NextFrame : public testing::Test {
protected:
    Journal steps;  // every engine call of the probes; outlives the engine that destroys them
    Engine engine;
    std::vector<Answer> answers;

    // The callback reads the frame and thread when it is called, not when the request is made. It
    // captures the fixture, so it must not be called after the test has ended.
    AdvertisingId::Callback recorder() {
        return [this](const std::string& id, bool tracking, const std::string& error) {
            answers.push_back({id, tracking, error, engine.frameCount(), std::this_thread::get_id()});
        };
    }
};

TEST_F(NextFrame, ATaskRunsInTheFrameAfterTheOneThatQueuedIt) {
    Journal journal;
    auto note = [&](const std::string& what) { journal.push_back(what + "@" + std::to_string(engine.frameCount())); };
    engine.runNextFrame([&] { note("between"); });
    engine.createObject("probe")->addComponent<Probe>(steps, "p", Probe::Actions{.update = [&](Probe&) {
        note("update");
        // Queues just once, from inside the first frame's update; the queued task then queues
        // another from inside the task run.
        if (engine.frameCount() == 1)
            engine.runNextFrame([&] {
                note("queued");
                engine.runNextFrame([&] { note("requeued"); });
            });
    }});
    for (int i = 0; i < 4; ++i) engine.step(0.1);
    // Tasks run after the frame's updates. The one queued during update@1 still waits for frame 2
    // although frame 1 has yet to run its tasks, and the one queued by a running task waits for
    // frame 3.
    EXPECT_EQ(journal, (Journal{"update@1", "between@1", "update@2", "queued@2", "update@3", "requeued@3",
                                "update@4"}));
}

TEST_F(NextFrame, AFailingTaskIsLoggedAndTheOthersRun) {
    ConsoleCapture console;
    bool ran = false;
    engine.runNextFrame([] { throw std::runtime_error("boom"); });
    engine.runNextFrame([&] { ran = true; });
    engine.step(0.1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(console.count("boom"), 1u);
}

TEST_F(NextFrame, TheAdvertisingIdArrivesOnTheMainThreadInALaterFrame) {
    engine.settings().advertisingIdentifier = "ad-123";
    engine.settings().advertisingTrackingEnabled = false;
    // Brings the frame count to 1, so the answer expected in frame 2 is tied to the request and
    // not to the engine's first frame.
    engine.step(0.1);
    AdvertisingId::request(recorder());
    EXPECT_TRUE(answers.empty());
    engine.step(0.1);
    // One more frame shows that the answer is not given twice.
    engine.step(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "ad-123");
    EXPECT_FALSE(answers[0].tracking);
    EXPECT_EQ(answers[0].error, "");
    EXPECT_EQ(answers[0].frame, 2u);
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
}

TEST_F(NextFrame, ADeviceWithoutTheServiceAnswersAnError) {
    engine.settings().advertisingIdentifier = "";
    AdvertisingId::request(recorder());
    engine.step(0.1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, "");
    EXPECT_FALSE(answers[0].tracking);
    // An unavailable service is reported through the callback in the next frame, whereas a missing
    // callback is refused at once by an exception.
    EXPECT_EQ(answers[0].error, AdvertisingId::UnavailableError);
    EXPECT_THROW(AdvertisingId::request(nullptr), std::invalid_argument);
}

TEST(NextFrameWithoutEngine, ARequestNeedsAnEngineAndDiesWithIt) {
    // This test has no fixture, so no engine exists at this point.
    EXPECT_THROW(AdvertisingId::request([](const std::string&, bool, const std::string&) {}), std::logic_error);
    bool called = false;
    {
        // The scope ends without a step, so the request is still pending when its engine is
        // destroyed.
        Engine engine;
        AdvertisingId::request([&](const std::string&, bool, const std::string&) { called = true; });
    }
    // If pending requests were kept outside the engine, this one's first frame would run the old
    // callback.
    Engine next;
    next.step(0.1);
    EXPECT_FALSE(called);
}

}  // namespace
