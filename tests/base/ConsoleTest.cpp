/*
 * Checks how console messages reach their subscribers: all of them in the current world, for as
 * long as they are subscribed. A thread without a world has no subscribers to reach, so its
 * messages go to standard error instead.
 */
#include "base/Console.h"

#include <gtest/gtest.h>

#include <thread>

#include "base/World.h"

using base::Console;
using base::ConsoleCapture;
using base::Severity;

TEST(Console, EverySubscriberSeesEveryMessageWithItsSeverity) {
    ConsoleCapture first;
    ConsoleCapture second;
    Console::log("plain");
    Console::warning("careful");
    Console::error("broken");

    for (const auto* capture : {&first, &second}) {
        const auto messages = capture->messages();
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(messages[0].severity, Severity::Log);
        EXPECT_EQ(messages[1].severity, Severity::Warning);
        EXPECT_EQ(messages[2].severity, Severity::Error);
        EXPECT_EQ(messages[2].text, "broken");
    }
}

// The inner capture ends with its block, and the outer one must go on hearing messages after that.
TEST(Console, CaptureStopsWhenDestroyed) {
    ConsoleCapture outer;
    {
        ConsoleCapture inner;
        Console::log("both");
    }
    Console::log("outer only");
    EXPECT_EQ(outer.count("both"), 1u);
    EXPECT_EQ(outer.count("outer only"), 1u);
}

TEST(Console, AThreadThatRunsNoWorldWritesToStandardError) {
    ConsoleCapture capture;
    testing::internal::CaptureStderr();
    std::thread([] {
        Console::warning("no world here");
        Console::log("with its own line feed\n");
    }).join();
    // A line feed is added only where the message does not already end in one, so both messages
    // take exactly one line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no world here\nwith its own line feed\n");
    EXPECT_TRUE(capture.messages().empty());
}

// A token means something only in the world that gave it out. Here that world is already gone when
// the token is used, and the call must neither fail nor remove a subscriber of this world.
TEST(Console, ATokenOfAnotherWorldUnsubscribesNothingHere) {
    std::size_t foreign = 0;
    {
        base::World other;
        base::WorldScope scope(other);
        foreign = Console::subscribe([](const base::ConsoleMessage&) {});
    }
    ConsoleCapture capture;
    const std::size_t mine = Console::subscribe([](const base::ConsoleMessage&) {});
    Console::unsubscribe(foreign);
    Console::log("still heard");
    EXPECT_EQ(capture.count("still heard"), 1u);
    Console::unsubscribe(mine);
}
