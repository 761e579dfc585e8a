// FrameLimitRunTest — a screenshot or an input step that --frames would
// never reach is a usage error found before the run, naming the option or
// the line; one at the last frame is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDirectory.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Every test packs a fresh game; `work` holds the input files and screenshots, apart from the game
// and its documents.
class FrameLimitRun : public testing::Test {
protected:
    void SetUp() override { game.pack(); }
    app_testing::GameDirectory game;
    testing_support::TempDir work;
};

TEST_F(FrameLimitRun, AScreenshotPastTheLastFrameIsAUsageError) {
    const std::string late = (work.path() / "late.png").string();
    const std::string early = (work.path() / "early.png").string();
    // The shot at frame 3 is valid by itself. It is there to show that one bad option rejects the
    // whole run before anything is drawn.
    const auto run = game.run({"--frames", "10", "--fast", "--screenshot", "3:" + early, "--screenshot", "20:" + late});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(app_testing::lastLine(run.out),
              "kshost: --screenshot 20:" + late + ": frame 20 is past the last frame of the run (--frames 10)");
    EXPECT_EQ(run.out.find("HotUpdate"), std::string::npos) << "the client never started\n" << run.out;
    EXPECT_FALSE(fs::exists(early)) << "no shot of a run that did not run";
}

TEST_F(FrameLimitRun, AnInputStepPastTheLastFrameIsAUsageError) {
    work.write("input.txt", "# the window is up by then\nframe 6 click MainWin/_btnStart\n\nframe 11 click MainWin/_btnStart\n");
    const std::string input = (work.path() / "input.txt").string();
    const auto run = game.run({"--frames", "10", "--fast", "--input", input});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(app_testing::lastLine(run.out),
              "kshost: " + input + ": input line 4: frame 11 is past the last frame of the run (--frames 10)");
    EXPECT_EQ(run.out.find("HotUpdate"), std::string::npos) << "the client never started\n" << run.out;
}

TEST_F(FrameLimitRun, StepsAndShotsAtTheLastFrameAreTaken) {
    // Frame 8 of 8 is the boundary: only a frame greater than --frames is refused. The click and
    // the screenshot share that last frame, and both must still happen.
    work.write("input.txt", "frame 8 click MainWin/_btnStart\n");
    const fs::path shot = work.path() / "last.png";
    const auto run = game.run({"--frames", "8", "--fast", "--input", (work.path() / "input.txt").string(), "--screenshot",
                               "8:" + shot.string()});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("input line 1: clicked MainWin/_btnStart"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(shot)) << run.out;
}

}  // namespace
