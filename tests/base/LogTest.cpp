/*
 * Checks the log from its calls to its outputs: messages are filtered by level, formatted, stamped
 * and sent to the console, and errors also go to standard output and to the error event. Threads
 * add a second path: a worker that names a world has its errors written at once but raised later
 * on the world's own thread, while a thread without a world falls back to standard error. The
 * tests capture standard output around errors, both to read it and to keep it out of the test log.
 */
#include "base/Debuger.h"
#include "base/Log.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "base/Console.h"

using namespace KSFramework;
using base::ConsoleCapture;
using base::Severity;

namespace {

class LogTest : public ::testing::Test {
protected:
    ConsoleCapture console;
};

}  // namespace

// A level is written when it is at or above the threshold: with Warning, the warning line appears
// and the info line does not. LogLevel() gives a reference, so assigning to it changes the
// threshold for the calls that follow.
TEST_F(LogTest, ThresholdDecidesWhichLevelsWrite) {
    struct Case {
        LogLevel threshold;
        bool debug, info, warning;
    };
    const Case cases[] = {
        {LogLevel::All, true, true, true},
        {LogLevel::Debug, true, true, true},
        {LogLevel::Info, false, true, true},
        {LogLevel::Warning, false, false, true},
        {LogLevel::Error, false, false, false},
    };
    for (const auto& c : cases) {
        console.clear();
        Log::LogLevel() = c.threshold;
        Log::Debug("d-line");
        Log::Info("i-line");
        Log::Warning("w-line");
        SCOPED_TRACE(static_cast<int>(c.threshold));
        EXPECT_EQ(console.count("d-line"), c.debug ? 1u : 0u);
        EXPECT_EQ(console.count("i-line"), c.info ? 1u : 0u);
        EXPECT_EQ(console.count("w-line"), c.warning ? 1u : 0u);
    }
}

TEST_F(LogTest, LinesCarryTimeStampAndTwoLineFeedsAtTheirSeverity) {
    Log::LogLevel() = LogLevel::Debug;
    Log::Debug("plain {0}", 1);
    Log::Warning("warn {0} {1}", "a", true);
    const auto messages = console.messages();
    ASSERT_EQ(messages.size(), 2u);
    const std::regex stamp(R"(^\[\d{2}:\d{2}:\d{2}\.\d{4}\].*\n\n$)");
    EXPECT_TRUE(std::regex_match(messages[0].text, stamp)) << messages[0].text;
    EXPECT_EQ(messages[0].severity, Severity::Log);
    // The stamp "[hh:mm:ss.ffff]" is 15 characters long, so the rest of the text begins at index
    // 15.
    EXPECT_EQ(messages[0].text.substr(15), "plain 1\n\n");
    EXPECT_EQ(messages[1].severity, Severity::Warning);
    // A bool argument is written as "True", with a capital letter.
    EXPECT_EQ(messages[1].text.substr(15), "warn a True\n\n");
}

// A placeholder is replaced only if it is a closed number in braces with an argument at that
// index. With one argument, "{3}" stays as text, and so do "{}", "{x}" and an unclosed "{0".
TEST_F(LogTest, FormatReplacesKnownPlaceholdersAndKeepsEverythingElse) {
    const struct {
        const char* format;
        std::vector<LogArg> args;
        const char* expected;
    } cases[] = {
        {"{0}-{1}-{0}", {"a", 2}, "a-2-a"},
        {"missing {3}", {"a"}, "missing {3}"},
        {"brace { and {} and {x}", {"a"}, "brace { and {} and {x}"},
        {"{1}", {1.5, 0.1}, "0.1"},
        {"unterminated {0", {"a"}, "unterminated {0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Log::Format(c.format, c.args), c.expected) << c.format;
}

TEST_F(LogTest, ErrorWritesWhateverTheThresholdWithLocationAndEvent) {
    // A threshold far above the named levels, which still must not hold back an error.
    Log::LogLevel() = static_cast<LogLevel>(1000);
    std::vector<std::string> raised;
    Log::LogErrorEvent().push_back([&](const std::string& message) { raised.push_back(message); });

    testing::internal::CaptureStdout();
    Log::Error("broken {0}", "thing");
    // This must stay on the line right after the Log::Error call, as the expected location is
    // worked out from it.
    const int line = __LINE__ - 1;
    const std::string out = testing::internal::GetCapturedStdout();

    const std::string location = "LogTest.cpp:" + std::to_string(line) + "\t";
    // rfind with position 0 tests for a prefix: standard output gets the error without a time
    // stamp.
    EXPECT_EQ(out.rfind("[ERROR]broken thing\n\n" + location, 0), 0u) << out;
    const auto errors = console.messages();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].severity, Severity::Error);
    // On the console the same text follows the stamp, whose closing bracket is matched here.
    EXPECT_NE(errors[0].text.find("]" "[ERROR]broken thing\n\n" + location), std::string::npos);
    // The event receives the formatted message alone, without tag, stamp or location.
    EXPECT_EQ(raised, std::vector<std::string>{"broken thing"});
}

// Braces in an error without arguments must come through unchanged when the tag and the line feeds
// are added around the message.
TEST_F(LogTest, ErrorMessageBracesAreNotReformatted) {
    testing::internal::CaptureStdout();
    Log::Error("key {1} {0}");
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(console.count("[ERROR]key {1} {0}\n\n"), 1u);
}

TEST_F(LogTest, AssertWritesOnlyWhenFailing) {
    testing::internal::CaptureStdout();
    Debuger::Assert(true, "fine {0}", 1);
    Debuger::Assert(false, "{0} Script Must Return Lua Table with functions!", "Net/Network");
    // An empty message still produces an error, made of the prefix alone.
    Debuger::Assert(false, "");
    testing::internal::GetCapturedStdout();
    const auto errors = console.messages();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].text.find("[ERROR]Assert Failed! Net/Network Script Must Return Lua Table with functions!"),
              std::string::npos);
    EXPECT_NE(errors[1].text.find("[ERROR]Assert Failed! \n\n"), std::string::npos);
}

// Errors from a worker are written to the console straight away but queued for the event. The
// queue is emptied on the world's thread, by its next Error or by DeliverPendingErrors, so
// subscribers need no locking of their own.
TEST_F(LogTest, ErrorsOfOtherThreadsReachSubscribersOnTheWorldsThreadInOrder) {
    struct Raised {
        std::string message;
        std::thread::id thread;
    };
    std::vector<Raised> raised;
    Log::LogErrorEvent().push_back(
        [&](const std::string& message) { raised.push_back({message, std::this_thread::get_id()}); });
    base::World& world = base::World::current();

    testing::internal::CaptureStdout();
    // The worker runs no world, so it passes the one it logs to; the bare Log::Error below uses
    // the current world.
    std::thread worker([&world] {
        Log::Debug(world, "worker debug");  // below the threshold, before and after it changes
        Log::Error(world, "worker {0}", 1);
        Log::Error(world, "worker {0}", 2);
    });
    Log::LogLevel() = LogLevel::Warning;  // written while the worker may read it
    worker.join();
    EXPECT_TRUE(raised.empty());  // written, not yet raised
    EXPECT_EQ(console.count("[ERROR]worker 2"), 1u);
    EXPECT_EQ(console.count("worker debug"), 0u);
    // Raises the queued "worker 1" and "worker 2" before its own message, which keeps the order in
    // which the errors were written.
    Log::Error("main");  // the worker's errors first
    std::thread([&world] { Log::Error(world, "worker 3"); }).join();
    Log::DeliverPendingErrors();
    Log::DeliverPendingErrors();  // nothing twice
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(raised.size(), 4u);
    const char* expected[] = {"worker 1", "worker 2", "main", "worker 3"};
    for (std::size_t i = 0; i < raised.size(); ++i) {
        EXPECT_EQ(raised[i].message, expected[i]);
        EXPECT_EQ(raised[i].thread, std::this_thread::get_id());
    }
}

// Such a thread has no world to take a threshold from. Debug is dropped although this world's
// level is All, and Info and above go to standard error.
TEST_F(LogTest, AThreadThatRunsNoWorldWritesToStandardErrorFromInfoUp) {
    std::vector<std::string> raised;
    Log::LogErrorEvent().push_back([&](const std::string& message) { raised.push_back(message); });
    Log::LogLevel() = LogLevel::All;

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::thread([] {
        Log::Debug("stray debug");
        Log::Info("stray info {0}", 1);
        Log::Error("stray error");
        Log::DeliverPendingErrors();  // no world: nothing to deliver, no failure
    }).join();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // Called on the world's thread to show that the stray error was not queued here either.
    Log::DeliverPendingErrors();

    EXPECT_EQ(err.find("stray debug"), std::string::npos) << err;
    EXPECT_NE(err.find("stray info 1\n\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[ERROR]stray error"), std::string::npos) << err;
    EXPECT_NE(out.find("[ERROR]stray error"), std::string::npos) << out;
    EXPECT_TRUE(console.messages().empty());
    EXPECT_TRUE(raised.empty());
}
