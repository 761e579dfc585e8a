// The console and log of two client worlds that run at once, each on its own
// thread, and of a worker thread that writes into the world it carries.
#include "base/Console.h"
#include "base/Log.h"
#include "base/World.h"
#include "base/WorldConsole.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using base::Console;
using base::ConsoleCapture;
using base::World;
using base::WorldScope;
using KSFramework::Log;
using KSFramework::LogLevel;

namespace {

// What one world's thread saw.
struct Seen {
    // Copied out of the world's ConsoleCapture before that capture ends, so the test can read them
    // after the join.
    std::vector<base::ConsoleMessage> messages;
    std::vector<std::string> errors;
    // Filled together with errors, so entry i names the thread on which errors[i] was delivered.
    std::vector<std::thread::id> errorThreads;
    std::thread::id thread;
};

}  // namespace

TEST(WorldConsole, EachWorldOnItsThreadCapturesOnlyItsOwnMessages) {
    ConsoleCapture test;
    // Neither client writes until both captures are listening, and neither reads until both have
    // written. A line that strayed into the other world would therefore be caught there and push
    // that world's count past 100.
    std::latch subscribed(2);
    std::latch written(2);
    const auto client = [&](const std::string& name, Seen& seen) {
        // The order of these locals matters: the capture has to start once the scope has made the
        // new world current. On return they end in reverse, so the capture goes while its world is
        // still there.
        World world;
        WorldScope scope(world);
        ConsoleCapture console;
        Log::LogLevel() = LogLevel::Debug;
        subscribed.arrive_and_wait();
        for (int i = 0; i < 50; ++i) {
            Console::log(name + " plain");
            Log::Debug("{0} debug", name);
        }
        written.arrive_and_wait();
        seen.messages = console.messages();
    };
    Seen a, b;
    std::thread first(client, "alpha", std::ref(a));
    std::thread second(client, "beta", std::ref(b));
    first.join();
    second.join();

    for (const auto& [seen, own] : {std::pair{&a, "alpha"}, std::pair{&b, "beta"}}) {
        // 50 rounds of one plain and one debug line make 100. The debug half counts only because
        // the client lowered its own world's threshold to Debug.
        ASSERT_EQ(seen->messages.size(), 100u) << own;
        for (const auto& message : seen->messages) EXPECT_NE(message.text.find(own), std::string::npos) << message.text;
    }
    EXPECT_TRUE(test.messages().empty());
}

TEST(WorldConsole, AWorkerWritesIntoTheWorldItCarriesAndErrorsReachThatWorldsThread) {
    ConsoleCapture test;
    std::latch ready(3);   // both worlds subscribed, and the worker about to write
    std::latch logged(3);  // the worker is done
    // These point at locals of the client threads. Each client stores its own entry before it
    // arrives at ready, and its world lives at least until logged opens, so the worker may use the
    // pointers only between the two latches.
    World* worlds[2] = {};
    Seen seen[2];
    const auto client = [&](int index, LogLevel threshold) {
        World world;
        WorldScope scope(world);
        worlds[index] = &world;
        Seen& mine = seen[index];
        mine.thread = std::this_thread::get_id();
        ConsoleCapture console;
        Log::LogLevel() = threshold;
        // The handler keeps a reference into seen, which belongs to the test body and outlives
        // both joined threads.
        Log::LogErrorEvent().push_back([&mine](const std::string& message) {
            mine.errors.push_back(message);
            mine.errorThreads.push_back(std::this_thread::get_id());
        });
        ready.arrive_and_wait();
        logged.arrive_and_wait();
        // The worker is done by now, yet its error is still waiting: a handler runs when the
        // world's own thread asks for delivery, not on the thread that logged.
        EXPECT_TRUE(mine.errors.empty()) << "raised on the worker";
        Log::DeliverPendingErrors();
        mine.messages = console.messages();
    };
    std::thread first(client, 0, LogLevel::Debug);
    std::thread second(client, 1, LogLevel::Warning);

    // Both clients are held at ready until the worker arrives as the third, so the capture is in
    // place before the worker writes its first line.
    testing::internal::CaptureStdout();
    std::thread worker([&] {
        ready.arrive_and_wait();
        for (int index : {0, 1}) {
            World& world = *worlds[index];
            const std::string name = "world " + std::to_string(index);
            // The worker opens no WorldScope, so the world passed as the argument is what picks
            // the console and the threshold.
            Log::Debug(world, "{0} debug", name);
            Console::write(world, base::Severity::Warning, name + " warning");
            Log::Error(world, "{0} error", name);
        }
        logged.arrive_and_wait();
    });
    worker.join();
    first.join();
    second.join();
    testing::internal::GetCapturedStdout();

    // Each world's threshold decides, the other world's lines never arrive.
    const auto texts = [](const Seen& s) {
        std::vector<std::string> all;
        for (const auto& message : s.messages) all.push_back(message.text);
        return all;
    };
    const std::vector<std::string> zero = texts(seen[0]), one = texts(seen[1]);
    // World 0 at Debug keeps debug, warning and error; world 1 at Warning drops the debug line and
    // keeps two. Console::write stores the text as given and can be compared whole, while Log adds
    // a prefix and is searched.
    ASSERT_EQ(zero.size(), 3u);
    EXPECT_NE(zero[0].find("world 0 debug"), std::string::npos);
    EXPECT_EQ(zero[1], "world 0 warning");
    EXPECT_NE(zero[2].find("[ERROR]world 0 error"), std::string::npos);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0], "world 1 warning");
    EXPECT_NE(one[1].find("[ERROR]world 1 error"), std::string::npos);

    for (int index : {0, 1}) {
        EXPECT_EQ(seen[index].errors, std::vector<std::string>{"world " + std::to_string(index) + " error"});
        EXPECT_EQ(seen[index].errorThreads, std::vector<std::thread::id>{seen[index].thread});
    }
    EXPECT_TRUE(test.messages().empty());
}

TEST(WorldConsole, ALentConsoleTakesAWorkersPlainLinesAndOutlivesItsWorld) {
    // Declared outside the block so that this share of the console is still held after the world
    // has ended.
    std::shared_ptr<base::WorldConsole> carried;
    std::vector<std::string> raised;
    std::vector<base::ConsoleMessage> seen;
    {
        World world;
        WorldScope scope(world);
        ConsoleCapture console;
        Log::LogErrorEvent().push_back([&raised](const std::string& message) { raised.push_back(message); });
        carried = world.sharedConsole();
        testing::internal::CaptureStdout();
        std::thread([carried] {
            // While this scope lives, calls that name no world go to the lent console, although
            // the thread has opened no world of its own.
            const base::ConsoleScope lent(carried);
            Console::warning("lent warning");
            Log::Info("lent info {0}", 7);
            Log::Error("lent error");
        }).join();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(raised.empty());
        Log::DeliverPendingErrors();
        seen = console.messages();
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "lent warning");
    EXPECT_NE(seen[1].text.find("lent info 7"), std::string::npos);
    EXPECT_NE(seen[2].text.find("[ERROR]lent error"), std::string::npos);
    EXPECT_EQ(raised, std::vector<std::string>{"lent error"});

    // The world has ended: what a late worker writes reaches no one.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::thread([carried] {
        const base::ConsoleScope lent(carried);
        Console::error("too late");
        Log::Error("too late as well");
    }).join();
    testing::internal::GetCapturedStdout();
    // The captured stdout is dropped unchecked; the check is that a late write causes no complaint
    // on stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
