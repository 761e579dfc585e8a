// SampleRunTest — the kshost program boots the sample game in the editor's
// direct mode: the boot component runs the hot-update script, which finds
// no update server in the sample's own gate configuration and enters the
// game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OutputOrder.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::expectAfter;

TEST(SampleRun, WithoutAnUpdateServerTheHotUpdateScriptEntersTheGame) {
    testing_support::TempDir documents;
    const testing_support::ProgramResult run = testing_support::runProgram(
        KS_KSHOST, {"run", KS_SAMPLE_GAME, "--editor", "--frames", "5", "--fast", "--data", documents.path().string()},
        60);
    ASSERT_EQ(run.status, 0) << run.out;

    std::size_t at = expectAfter(run.out, "HotUpdate: running version 1.0.0; no update server configured", 0);
    at = expectAfter(run.out, "HotUpdate GotoGame", at);
    at = expectAfter(run.out, "Init: the sample game starts", at);
    expectAfter(run.out, "MainWin OnOpen", at);
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

TEST(SampleRun, KeepsItsCacheUnderTheDocumentDirectory) {
    testing_support::TempDir documents;
    const std::filesystem::path elsewhere =
        std::filesystem::temp_directory_path() / ("kshost-cache-" + std::filesystem::path(KS_SAMPLE_GAME).filename().string());
    std::filesystem::remove_all(elsewhere);
    const testing_support::ProgramResult run = testing_support::runProgram(
        KS_KSHOST, {"run", KS_SAMPLE_GAME, "--frames", "1", "--fast", "--data", documents.path().string()}, 60);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::is_directory(documents.path() / "cache"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

}  // namespace
