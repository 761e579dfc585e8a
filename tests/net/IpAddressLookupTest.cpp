// IpAddressLookupTest — the lookups' callbacks belong to the script
// generation that asked: an answer that arrives after the generation ended
// is discarded with a debug line, while the new generation's lookups are
// answered; a failing callback is reported and spares the others.
#include "net/IpAddressLookup.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "base/Console.h"
#include "base/Log.h"
#include "base/World.h"
#include "platform/engine/Engine.h"
#include "support/FrameWait.h"
#include "support/ScopedValue.h"

namespace {

using Base::IpAddressLookup;
using testing_support::runFramesUntil;

// The tests match this line by its text, so a change to the wording in the lookup has to be made
// here as well.
constexpr const char* kDiscarded = "The DNS answer for \"localhost\" was discarded: its scripts were restarted";

class IpAddressLookupTest : public ::testing::Test {
protected:
    // Counts the captured messages of severity Error; each comparison adds 0 or 1. The discard
    // line has severity Log and so does not count.
    std::size_t errors() const {
        std::size_t count = 0;
        for (const base::ConsoleMessage& message : console.messages())
            count += message.severity == base::Severity::Error;
        return count;
    }

    engine::Engine engine;
    // The discard line is a debug line, so the level is set to Debug for these tests.
    testing_support::ScopedValue<std::atomic<KSFramework::LogLevel>> debugLines{KSFramework::Log::LogLevel(),
                                                                                KSFramework::LogLevel::Debug};
    base::ConsoleCapture console;
};

TEST_F(IpAddressLookupTest, AnAnswerForAnEndedGenerationIsDiscardedWithADebugLine) {
    IpAddressLookup& lookup = IpAddressLookup::current();
    auto held = std::make_shared<int>(0);
    // The callback holds a copy of `held`. Once the test resets its own, the callback is the last
    // owner, and `watch` expires when the callback is destroyed.
    const std::weak_ptr<int> watch = held;
    bool oldCalled = false;
    lookup.resolve("localhost", [held, &oldCalled](std::optional<std::string>) { oldCalled = true; });
    held.reset();
    ASSERT_EQ(lookup.pending(), 1u);

    // No frame has been stepped since the lookup was made, so its answer cannot have been handed
    // over yet. Ending the generation destroys the callback at once instead of waiting for that
    // answer.
    base::World::current().endGeneration();
    EXPECT_TRUE(watch.expired()) << "the callback went with its generation";
    EXPECT_EQ(lookup.pending(), 0u);

    std::optional<std::string> answer;
    // A failed lookup arrives as an empty optional and is turned into "none", so it can be told
    // from a callback that has not run.
    lookup.resolve("localhost", [&answer](std::optional<std::string> address) { answer = address.value_or("none"); });
    // Both are awaited, the new answer and the discard line for the old one, so the test does not
    // rely on which lookup ends first.
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answer.has_value() && console.count(kDiscarded) == 1; }));
    EXPECT_NE(answer, "none") << "the new generation's lookup is answered";
    EXPECT_FALSE(oldCalled);
    EXPECT_EQ(console.matching(kDiscarded).at(0).severity, base::Severity::Log);
    EXPECT_EQ(errors(), 0u);
    EXPECT_EQ(lookup.pending(), 0u);
}

TEST_F(IpAddressLookupTest, AFailingCallbackIsReportedAndTheOtherAnswersArrive) {
    IpAddressLookup& lookup = IpAddressLookup::current();
    int answered = 0;
    lookup.resolve("localhost", [](std::optional<std::string>) { throw std::runtime_error("the callback breaks"); });
    lookup.resolve("localhost", [&answered](std::optional<std::string>) { ++answered; });
    lookup.resolve("", [&answered](std::optional<std::string>) { ++answered; });
    ASSERT_TRUE(runFramesUntil(engine, [&] { return answered == 2 && lookup.pending() == 0; }));
    EXPECT_EQ(console.count("The DNS answer failed: the callback breaks"), 1u);
    // The report of the throwing callback is the single error. The exception neither leaves the
    // frame nor keeps the two counting callbacks from running.
    EXPECT_EQ(errors(), 1u);
}

}  // namespace
