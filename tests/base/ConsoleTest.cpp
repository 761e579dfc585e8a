/*
 * Checks that console messages reach live captures in order with their severity, and that a
 * capture records from its construction to its destruction. Several captures may overlap, and each
 * keeps its own list.
 */
#include "base/Console.h"

#include <gtest/gtest.h>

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

TEST(Console, CaptureStopsWhenDestroyed) {
    ConsoleCapture outer;
    {
        ConsoleCapture inner;
        Console::log("both");
    }
    // The inner capture is gone here, so this message must reach the outer one alone.
    Console::log("outer only");
    EXPECT_EQ(outer.count("both"), 1u);
    EXPECT_EQ(outer.count("outer only"), 1u);
}
