// RestartRunTest — the kshost program runs a packed game that restarts
// itself both ways: its hot-update script finishes a hot update once, and
// its game asks for a restart once, after which the client plays on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OutputOrder.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::expectAfter;

namespace fs = std::filesystem;

TEST(RestartRun, TheGameRestartsAfterItsHotUpdateAndOnItsOwnRequest) {
    testing_support::TempDir game;
    fs::copy(fs::path(KS_FIXTURES) / "restartgame", game.path(), fs::copy_options::recursive);
    const auto pack = testing_support::runProgram(
        KS_KSHOST, {"pack", (game.path() / "Product").string(), (game.path() / "app").string(), "--platform", "Windows"},
        60);
    ASSERT_EQ(pack.status, 0) << pack.out;

    testing_support::TempDir documents;
    const auto run = testing_support::runProgram(KS_KSHOST,
                                                 {"run", game.path().string(), "--platform", "WindowsPlayer", "--frames",
                                                  "30", "--fast", "--data", documents.path().string()},
                                                 60);
    ASSERT_EQ(run.status, 0) << run.out;
    std::size_t at = expectAfter(run.out, "hot-update script run 1, restarted false", 0);
    at = expectAfter(run.out, "hot update finished, restarting", at);
    at = expectAfter(run.out, "hot-update script run 2, restarted true", at);
    at = expectAfter(run.out, "game entered, restarting", at);
    at = expectAfter(run.out, "login model disposed", at);
    at = expectAfter(run.out, "hot-update script run 3, restarted true", at);
    expectAfter(run.out, "game entered again", at);
    EXPECT_EQ(run.out.find("hot-update script run 4"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
