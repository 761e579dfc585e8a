// DemoRunTest — `kshost demo` runs the sample game end to end on loopback:
// version 1 downloads version 2, restarts into it, logs in, clicks, plays,
// and the summary tells what happened, with the files it names in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OutputOrder.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::expectAfter;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DemoRun, UpdatesRestartsLogsInClicksAndSumsUp) {
    testing_support::TempDir dir;
    const fs::path out = dir.path() / "demo";
    const auto run = testing_support::runProgram(
        KS_KSHOST, {"demo", "--out", out.string(), "--game", KS_SAMPLE_GAME}, 120);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;

    // The steps as they happen, the game's own lines among them.
    std::size_t at = expectAfter(run.out, "demo: [1/5] booting the installed version", 0);
    at = expectAfter(run.out, "HotUpdate: 2 files to download", at);
    // The driver's progress comes from the server's side, the script's from
    // the client's: either may be first within a frame.
    const std::size_t served = expectAfter(run.out, "demo:       downloaded 2 files", at);
    const std::size_t written = expectAfter(run.out, "HotUpdate: 2/2 version.txt", at);
    at = expectAfter(run.out, "外部版本大, UseDocFiles: true", std::max(served, written));
    at = expectAfter(run.out, "demo: [2/5] restarting the script side into the downloaded version", at);
    at = expectAfter(run.out, "HotUpdate: version 2.0.0 is up to date", at);
    at = expectAfter(run.out, "Init: the sample game 2.0.0 starts", at);
    // The driver sees the connection from the server's side, at the end of
    // the frame in which the game may already have had its answer.
    const std::size_t connecting = expectAfter(run.out, "demo: [3/5] the game connects to the game server", at);
    const std::size_t answered = expectAfter(run.out, "Network: answer 2 to request 1: login \"demo\"", at);
    at = expectAfter(run.out, "demo: [4/5] logged in; clicking the start window's button", std::max(connecting, answered));
    at = expectAfter(run.out, "Network: answer 2 to request 2: start \"go\"", at);
    at = expectAfter(run.out, "demo: [5/5] the game has started", at);
    at = expectAfter(run.out, "demo: summary", at);
    at = expectAfter(run.out, "  update      1.0.0 -> 2.0.0: 2 of ", at);
    at = expectAfter(run.out, "  restart     into the downloaded version", at);
    at = expectAfter(run.out, "; 2 messages answered in gzip frames", at);
    at = expectAfter(run.out, "  window      MainWin, start clicked, status \"Started!\"", at);
    // The README's rate, held over the boot's 30 to the last frame.
    at = expectAfter(run.out, " frames a second\n", at);
    EXPECT_NE(run.out.find(" at 60 frames a second\n"), std::string::npos) << run.out;
    at = expectAfter(run.out, "  screenshot  " + (out / "screenshot.png").string(), at);
    expectAfter(run.out, "  audio file  " + (out / "demo.wav").string(), at);

    EXPECT_EQ(readFile(out / "documents" / "version.txt"), "2.0.0\n");
    EXPECT_EQ(readFile(out / "screenshot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(readFile(out / "demo.wav").substr(0, 4), "RIFF");
    // Music and the click: most of the run is not silence.
    const std::size_t audio = run.out.find("  audio       ");
    ASSERT_NE(audio, std::string::npos);
    const double mixed = std::stod(run.out.substr(audio + 14));
    const double audible = std::stod(run.out.substr(run.out.find("sound in ", audio) + 9));
    EXPECT_GT(mixed, 1.0);
    EXPECT_GT(audible, mixed / 2);
}

TEST(DemoRun, LeavesADirectoryThatIsNotADemosAlone) {
    testing_support::TempDir dir;
    dir.write("mine/notes.txt", "keep me");
    const auto run = testing_support::runProgram(
        KS_KSHOST, {"demo", "--out", (dir.path() / "mine").string(), "--game", KS_SAMPLE_GAME}, 60);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE((run.out + run.err).find("holds files that are not an earlier demo's"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(readFile(dir.path() / "mine/notes.txt"), "keep me");
}

}  // namespace
