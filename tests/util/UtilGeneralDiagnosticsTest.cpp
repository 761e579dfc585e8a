// UtilGeneralDiagnosticsTest — the leak-check snapshots and report on a real
// Lua environment, the collection and the unload timings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/Console.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/TextAsset.h"
#include "platform/lua/Env.h"
#include "util/Util.h"

using base::ConsoleCapture;
using base::Severity;
using KSFramework::Util;

namespace {

// "<what>! use <milliseconds> ms", the milliseconds a non-negative number.
bool isTimingLine(const std::string& line, const std::string& what) {
    const std::string head = what + "! use ";
    const std::string tail = " ms";
    // The size test comes first so that head and tail cannot overlap and at least one character is
    // left between them. For "MonoGc! use 3 ms" the parts take 12 and 3 of 16 characters, leaving
    // "3".
    if (line.size() <= head.size() + tail.size() || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string number = line.substr(head.size(), line.size() - head.size() - tail.size());
    char* end = nullptr;
    const double ms = std::strtod(number.c_str(), &end);
    // strtod stops at the first character it cannot use, so reaching the terminator means the
    // whole text was a number. NaN fails the comparison with zero.
    return *end == '\0' && ms >= 0;
}

class UtilDiagnostics : public testing::Test {
protected:
    // The provider captures this fixture and hands out its environment, so it is of use only while
    // the fixture lives; each test installs its own here before it runs.
    void SetUp() override { Util::state().ScriptEnvironment = [this] { return &env; }; }

    lua::Env env;
    ConsoleCapture console;
};

TEST_F(UtilDiagnostics, SnapshotsAreKeptAndLogged) {
    // A reference, so the snapshots taken further down can be read through it.
    const Util::State& snapshots = Util::state();
    env.run("keep = { 1, 2, 3 }", "=setup");
    Util::GetStartMemoryLeakCheck();
    ASSERT_TRUE(snapshots.lastData.has_value());
    // Adds exactly two tables, one inside an existing table and one global, which accounts for the
    // difference of 2 checked below.
    env.run("keep.more = {} again = {}", "=later");
    Util::GetCurrentMemoryLeakCheck();
    ASSERT_TRUE(snapshots.CurrentData.has_value());
    EXPECT_EQ(snapshots.CurrentData->potentialLeakCount(), snapshots.lastData->potentialLeakCount() + 2);

    // The log text is matched letter for letter, with nothing between the first number and the
    // next label: 25 and 40 would give "lastData.Memroy = 25lastData.PotentialLeakCount = 40".
    const std::string start = "lastData.Memroy = " + std::to_string(snapshots.lastData->memory) +
                              "lastData.PotentialLeakCount = " + std::to_string(snapshots.lastData->potentialLeakCount());
    const std::string current = "CurrentData.Memroy = " + std::to_string(snapshots.CurrentData->memory) +
                                "CurrentData.PotentialLeakCount = " +
                                std::to_string(snapshots.CurrentData->potentialLeakCount());
    const auto messages = console.messages();
    // Stops the test if a line is missing, as the indexing below relies on there being two.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, start);
    EXPECT_EQ(messages[1].text, current);
    EXPECT_EQ(messages[1].severity, Severity::Log);
}

TEST_F(UtilDiagnostics, TheCompareReportsOnlyNewTablesToADepthOfTheirNumber) {
    env.run("old = { a = { b = {} } }", "=setup");
    Util::GetStartMemoryLeakCheck();
    // Growth of a table that was there is not reported; the one new table
    // lies four steps deep, beyond the depth of 1 that one new table gives.
    env.run("old.grown = 1 old.a.b.c = {}", "=later");
    Util::GetCurrentMemoryLeakCheck();
    // Drops the two lines logged by the snapshots, so that the report is the only message left to
    // count.
    console.clear();
    Util::GetConpareMemoryLeakCheck();
    const auto warnings = console.messages();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].severity, Severity::Warning);
    const std::string& report = warnings[0].text;
    EXPECT_NE(report.find("Lua leak report: 1 tables, Lua heap " + std::to_string(Util::state().CurrentData->memory) +
                          " KiB, paths searched to depth 1"),
              std::string::npos)
        << report;
    // The table is still reported although no path to it was found within the depth; it is listed
    // under this label with its size, 0 because c is empty.
    EXPECT_NE(report.find("(unreachable within depth 1): 0 entries"), std::string::npos) << report;
}

TEST_F(UtilDiagnostics, TheCompareFindsNewTablesByTheirPath) {
    Util::GetStartMemoryLeakCheck();
    // Two new tables, cache and cache.hero, give a search depth of 2, just enough to reach hero
    // two steps below _G. With one step less it could not be named by its path.
    env.run("cache = { hero = { 1, 2 } }", "=later");
    Util::GetCurrentMemoryLeakCheck();
    Util::GetConpareMemoryLeakCheck();
    const auto reports = console.matching("Lua leak report");
    ASSERT_EQ(reports.size(), 1u);
    // The entries are those of each table itself: hero holds 1 and 2, while cache holds hero alone
    // and so takes the singular "entry".
    EXPECT_NE(reports[0].text.find("_G.cache.hero: 2 entries"), std::string::npos) << reports[0].text;
    EXPECT_NE(reports[0].text.find("_G.cache: 1 entry"), std::string::npos) << reports[0].text;
}

TEST_F(UtilDiagnostics, MissingSnapshotsOrEnvironmentAreErrors) {
    // The comparison needs both snapshots: it fails with neither, and again below with just the
    // first.
    EXPECT_THROW(Util::GetConpareMemoryLeakCheck(), std::runtime_error);
    Util::GetStartMemoryLeakCheck();
    EXPECT_THROW(Util::GetConpareMemoryLeakCheck(), std::runtime_error);

    // The environment can be lacking in three ways, each of which must end in an exception: the
    // provider returns null, no provider is set, or the environment it returns has been disposed
    // of.
    Util::state().ScriptEnvironment = [] { return static_cast<lua::Env*>(nullptr); };
    EXPECT_THROW(Util::GetCurrentMemoryLeakCheck(), std::runtime_error);
    Util::state().ScriptEnvironment = nullptr;
    EXPECT_THROW(Util::GetStartMemoryLeakCheck(), std::runtime_error);
    env.dispose();
    Util::state().ScriptEnvironment = [this] { return &env; };
    EXPECT_THROW(Util::GetStartMemoryLeakCheck(), std::runtime_error);
}

TEST_F(UtilDiagnostics, MonoGcCollectsLuaGarbageAndLogsItsTime) {
    // With the collector stopped, Lua cannot clear the garbage by itself before it is measured. A
    // full collection that is asked for still runs.
    lua_gc(env.state(), LUA_GCSTOP, 0);
    env.run("for i = 1, 20000 do local t = { i, tostring(i) } end", "=garbage");
    const int before = lua_gc(env.state(), LUA_GCCOUNT, 0);
    Util::MonoGc();
    // LUA_GCCOUNT is in kilobytes. Nearly all of the heap is the loop's dead tables and strings,
    // so a real collection more than halves it.
    EXPECT_LT(lua_gc(env.state(), LUA_GCCOUNT, 0), before / 2);
    const auto lines = console.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isTimingLine(lines[0].text, "MonoGc")) << lines[0].text;

    Util::state().ScriptEnvironment = nullptr;
    Util::MonoGc();  // nothing of Lua to collect is no error
    // The count of 2 includes the line of the first call, so the call without an environment must
    // have logged its time as well.
    EXPECT_EQ(console.count("MonoGc! use "), 2u);
}

TEST_F(UtilDiagnostics, UnloadingUnusedAssetsDestroysThemAndLogsItsTime) {
    engine::BundleWriter writer;
    writer.addText("unused", std::string_view("print(1)"));
    writer.addText("held", std::string_view("print(2)"));
    engine::AssetBundle* bundle = engine::AssetBundle::createFromMemory(writer.build());
    ASSERT_NE(bundle, nullptr);
    // The two assets differ in how they are referred to: the Ref observes without keeping its
    // asset alive, while the shared_ptr counts as a use. Only the first may therefore be
    // destroyed.
    const engine::Ref<engine::TextAsset> observed = bundle->loadAsset<engine::TextAsset>("unused");
    const std::shared_ptr<engine::TextAsset> held = bundle->loadAsset<engine::TextAsset>("held");
    // Shows that the asset was alive before the unload; otherwise the check that it is gone would
    // prove nothing.
    ASSERT_TRUE(observed);

    Util::ResourcesUnloadUnusedAssets();
    EXPECT_FALSE(observed);
    EXPECT_FALSE(held->destroyed());
    // Unloading the bundle comes before the messages are read, so it must not log a line of its
    // own for the count of one to hold.
    bundle->unload(true);
    const auto lines = console.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(isTimingLine(lines[0].text, "ResourcesUnloadUnusedAssets")) << lines[0].text;
}

}  // namespace
