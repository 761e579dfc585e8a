// ExitRunTest — how a run ends: os.exit from a script and a stop signal end
// it in the client's one order, with every output of the run complete.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameDirectory.h"

namespace {

namespace fs = std::filesystem;

// One call of os.exit and the exit status the program must end with. The arguments are pasted as
// text into a Lua table, so an empty string gives an empty table.
struct ExitCase {
    const char* arguments;  // of os.exit, as Lua writes them
    int status;
};

class ExitRun : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitRun, EndsTheRunInOrderWithTheScriptsStatus) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("exit.lua");
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // pack() reads it. Written after pack(), it would not be in app/.
    std::ofstream(game.source() / "Lua" / "exitcase.lua") << "return { " << GetParam().arguments << " }\n";
    game.pack();
    const fs::path wav = game.documents() / "run.wav";

    // Thirty frames are allowed, far more than the script needs, so an end before frame 4 comes
    // from the script and not from the limit.
    const auto run = game.run({"--frames", "30", "--fast", "--ui-dump", "--audio-out", wav.string()});

    EXPECT_EQ(run.status, GetParam().status) << run.out;
    EXPECT_NE(run.out.find("asking to exit"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("frame 4"), std::string::npos) << "the frame that asked was the last\n" << run.out;
    EXPECT_NE(run.out.find("UI tree:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("finalizer at exit: network manager true, main true"), std::string::npos)
        << "finalizers run while the host objects are alive\n" << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(wav)) << run.out;
    // The finished recording has to be under its final name, with no .partial file left beside it.
    EXPECT_FALSE(fs::exists(wav.string() + ".partial")) << run.out;
    EXPECT_GT(fs::file_size(wav), 44u) << "the header and the frames mixed";
}

// Numbers become the status as they are, true and a missing argument give 0, false gives 1, and
// the second argument leaves the status unchanged.
INSTANTIATE_TEST_SUITE_P(Codes, ExitRun,
                         testing::Values(ExitCase{"3, true", 3}, ExitCase{"3", 3}, ExitCase{"false", 1},
                                         ExitCase{"true", 0}, ExitCase{"", 0}, ExitCase{"false, true", 1}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             // Names within a suite must be unique, and two cases share status 3,
                             // so the index goes in too: Case0Status3, Case1Status3.
                             return "Case" + std::to_string(info.index) + "Status" + std::to_string(info.param.status);
                         });

TEST(ExitRun, NotANumberNorABooleanIsAScriptError) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("exit.lua");
    std::ofstream(game.source() / "Lua" / "exitcase.lua") << "return { 'soon' }\n";
    game.pack();
    const auto run = game.run({"--frames", "5", "--fast"});
    EXPECT_EQ(run.status, 1) << "no exit was asked for, and a script failed\n" << run.out;
    EXPECT_NE(run.out.find("frame 5"), std::string::npos) << "the run goes on\n" << run.out;
    const std::string last = app_testing::lastLine(run.out);
    // rfind with position 0 matches only at the start, so this is a starts-with check.
    EXPECT_EQ(last.rfind("kshost: 1 script error; the first: ", 0), 0u) << run.out;
    EXPECT_NE(last.find("hotupdate/hotupdate:"), std::string::npos) << "where the script failed\n" << run.out;
    EXPECT_NE(last.find("boolean or integer expected"), std::string::npos) << run.out;
}

TEST(StopSignal, EndsAnEndlessRunInOrder) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("exit.lua");
    // Never asks to exit: the run goes on until it is stopped.
    std::ofstream(game.source() / "Lua" / "exitcase.lua") << "return { stay = true }\n";
    game.pack();
    // game.run hands back a finished run, which an endless one never gives, so the program is
    // started directly and stopped from here.
    testing_support::RunningProgram program(
        KS_KSHOST, {"run", game.root().string(), "--data", game.documents().string(), "--frames", "0", "--ui-dump"});
    // Log lines end in an empty line, so an empty read is no end of output.
    const auto readUntil = [&program](const std::string& fragment, std::chrono::seconds limit) {
        // Returns everything read, including the line with the fragment. With an empty fragment
        // nothing ends the loop early, and it collects output for the whole limit.
        std::string seen;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string line = program.ReadLine(std::chrono::milliseconds(200));
            seen += line + "\n";
            if (!fragment.empty() && line.find(fragment) != std::string::npos) break;
        }
        return seen;
    };
    // Waiting for frame 2 makes sure the stop arrives while frames are running and not during
    // startup.
    const std::string before = readUntil("frame 2", std::chrono::seconds(20));
    ASSERT_NE(before.find("frame 2"), std::string::npos) << before;
    EXPECT_EQ(program.Stop(), 0);
    // Collects for a full second what the run printed while ending.
    const std::string rest = readUntil("", std::chrono::seconds(1));
    EXPECT_NE(rest.find("UI tree:"), std::string::npos) << rest;
    EXPECT_NE(rest.find("finalizer at exit: network manager true, main true"), std::string::npos) << rest;
}

}  // namespace
