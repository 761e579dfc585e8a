// LeakCheckerTest — snapshots, new tables and the report on a small game-like module.
#include "platform/lua/LeakChecker.h"

#include <gtest/gtest.h>

#include <string>

#include "TestTypes.h"
#include "support/TempDir.h"

namespace {

using fixtures::eval;

// Runs script chunks between two snapshots of one Lua environment and checks which tables the
// second snapshot has gained. Each case starts from the same fixture script, takes a snapshot,
// changes the script state and hands both snapshots to newSince. Two cases go on to pass that
// difference to report, which turns it into a path and an entry count for each table. The order
// matters, because a table made before the first snapshot does not count as new.
class LeakChecks : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string source = testing_support::TempDir::read(std::string(KS_FIXTURES) + "/lua/leaks.lua");
        env.run(source, "@leaks.lua");
    }

    lua::Env env;
    // Built from env, so it has to be declared after it; members are destroyed in reverse order,
    // so the checker also goes first.
    lua::LeakChecker checker{env};
};

TEST_F(LeakChecks, ASnapshotCountsReachableTablesAndTheirEntries) {
    const lua::MemorySnapshot before = checker.snapshot();
    EXPECT_GT(before.memory, 0);
    EXPECT_EQ(before.potentialLeakCount(), static_cast<std::int32_t>(before.tableSizes.size()));
    env.run("Game.remember('a') Game.remember('b')", "test");
    const lua::MemorySnapshot after = checker.snapshot();
    const auto fresh = lua::LeakChecker::newSince(before, after);
    ASSERT_EQ(fresh.potentialLeakCount(), 2);
    for (const auto& [identity, size] : fresh.tableSizes) EXPECT_EQ(size, 2) << identity;
    EXPECT_EQ(fresh.memory, after.memory);
}

TEST_F(LeakChecks, TablesThatWentAwayAreNotNew) {
    const lua::MemorySnapshot before = checker.snapshot();
    // The close undoes the open, and the local table is unreachable once the chunk has returned,
    // so neither shows up as new.
    env.run("Game.open(1) Game.close(1) local temporary = {} ", "test");
    EXPECT_EQ(lua::LeakChecker::newSince(before, checker.snapshot()).potentialLeakCount(), 0);
}

TEST_F(LeakChecks, TheReportGivesThePathAndSizeOfEachTable) {
    const lua::MemorySnapshot before = checker.snapshot();
    // Four tables are new: the hero entry, the one in scratch, held, and held[1]. The second inner
    // table is dropped before the snapshot, which is why held has one entry.
    env.run("Game.remember('hero') Game.keepPrivately() held = { {}, {} } held[2] = nil", "test");
    const auto fresh = lua::LeakChecker::newSince(before, checker.snapshot());
    const std::string report = checker.report(fresh, 4);
    EXPECT_NE(report.find("Lua leak report: 4 tables"), std::string::npos) << report;
    EXPECT_NE(report.find("_G.Game.cache.hero: 2 entries"), std::string::npos) << report;
    // A module-local table, found through the upvalue of the function that uses it.
    EXPECT_NE(report.find("_G.Game.keepPrivately{scratch}[1]: 1 entry"), std::string::npos) << report;
    EXPECT_NE(report.find("_G.held: 1 entry"), std::string::npos) << report;
    EXPECT_NE(report.find("_G.held[1]: 0 entries"), std::string::npos) << report;
}

TEST_F(LeakChecks, TheReportStopsAtItsDepthAndNamesCollectedTables) {
    const lua::MemorySnapshot before = checker.snapshot();
    // deep is one step below _G, deep.a two and deep.a.b three, so a depth of 2 gives a path for a
    // but none for b.
    env.run("deep = { a = { b = {} } } Game.open(7)", "test");
    const auto fresh = lua::LeakChecker::newSince(before, checker.snapshot());
    // Closing after the snapshots makes the table vanish between being counted and being reported;
    // its size can then come only from the snapshot.
    env.run("Game.close(7)", "test");
    const std::string report = checker.report(fresh, 2);
    EXPECT_NE(report.find("_G.deep.a: 1 entry"), std::string::npos) << report;
    EXPECT_NE(report.find("(unreachable within depth 2): 0 entries"), std::string::npos) << report;
    EXPECT_NE(report.find("(collected): 1 entry"), std::string::npos) << report;
}

}  // namespace
