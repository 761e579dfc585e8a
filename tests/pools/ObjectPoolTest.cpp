// ObjectPoolTest — the generic stack pool: last in first out with its
// callbacks, the counts, the empty-pool error and the double release.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Console.h"
#include "pools/ObjectPool.h"

namespace {

using Pool = KSFramework::ObjectPool<std::shared_ptr<std::string>>;

// Trace: after the two releases the stack holds a, b from the bottom up, so the first Get pops b
// and the second a. The shared log proves the order across both callbacks, which two separate logs
// could not.
TEST(ObjectPool, HandsOutTheLastReleasedFirstThroughItsCallbacks) {
    std::vector<std::string> calls;
    Pool pool([&](const Pool::Element& e) { calls.push_back("get " + *e); },
              [&](const Pool::Element& e) { calls.push_back("release " + *e); });
    const auto a = std::make_shared<std::string>("a");
    const auto b = std::make_shared<std::string>("b");
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(calls, (std::vector<std::string>{"release a", "release b", "get b", "get a"}));
}

TEST(ObjectPool, CountsFollowTheStackAndTheCountItIsGiven) {
    Pool pool(nullptr, nullptr);
    // The total is handed to the pool from outside, and the active count is derived as that total
    // less the stack size: 5 - 2 = 3, then 5 - 1 = 4 after one Get.
    pool.setCountAll(5);
    pool.Release(std::make_shared<std::string>("a"));
    pool.Release(std::make_shared<std::string>("b"));
    EXPECT_EQ(pool.countAll(), 5);
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(pool.countActive(), 3);
    pool.Get();
    EXPECT_EQ(pool.countInactive(), 1);
    EXPECT_EQ(pool.countActive(), 4);
}

TEST(ObjectPool, GetOnAnEmptyPoolThrowsAndCallsNothing) {
    int gets = 0;
    Pool pool([&](const Pool::Element&) { ++gets; }, nullptr);
    // The empty stack is reported before the get callback runs. The final count of 1 therefore
    // comes from the one Get that succeeded, between two that threw.
    EXPECT_THROW(pool.Get(), std::out_of_range);
    pool.Release(std::make_shared<std::string>("a"));
    pool.Get();
    EXPECT_THROW(pool.Get(), std::out_of_range);
    EXPECT_EQ(gets, 1);
}

TEST(ObjectPool, ReleasingTheTopElementAgainIsLoggedAndStillPushed) {
    base::ConsoleCapture console;
    int releases = 0;
    Pool pool(nullptr, [&](const Pool::Element&) { ++releases; });
    const auto a = std::make_shared<std::string>("a");
    // Shared pointers compare by address, so this element differs from a although both strings
    // read the same.
    const auto equal = std::make_shared<std::string>("a");
    pool.Release(a);
    pool.Release(equal);
    EXPECT_TRUE(console.messages().empty()) << "an equal but distinct element is no double release";

    // Now the top of the stack is the very pointer being released. The pool logs the error but
    // still runs the callback and pushes, so the stack becomes a, equal, equal.
    pool.Release(equal);
    const auto lines = console.matching("Internal error. Trying to destroy object that is already released to pool.");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().severity, base::Severity::Error);
    EXPECT_EQ(releases, 3);
    EXPECT_EQ(pool.countInactive(), 3);
    // The duplicate entry is handed out twice in a row, so two callers would share one object
    // after a double release.
    EXPECT_EQ(pool.Get(), equal);
    EXPECT_EQ(pool.Get(), equal);
    EXPECT_EQ(pool.Get(), a);
}

}  // namespace
