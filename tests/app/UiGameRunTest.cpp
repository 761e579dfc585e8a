// UiGameRunTest — the sample game packed from its sources and run by the
// kshost program: its script opens the start window from the UI package, an
// input file clicks the start button, and the run's output, UI tree and
// screenshot show the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "OutputOrder.h"
#include "platform/engine/ImageCodec.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::expectAfter;

// Every test here starts from a freshly packed game and launches the program with its own extra
// options. Input scripts and screenshots go to a work directory apart from the game and its
// documents. What happened is then judged from the exit status, the order of the output lines and
// the decoded pixels.
class UiGameRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto pack = testing_support::runProgram(
            KS_KSHOST, {"pack", KS_SAMPLE_SOURCE, (game.path() / "app").string()}, 60);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // half-packed game.
        ASSERT_EQ(pack.status, 0) << pack.out;
    }
    // The extra options follow the fixed ones. With eight frames, the clicks and the screenshot
    // set for frame 6 fall inside the run.
    testing_support::ProgramResult run(const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = {"run", game.path().string(), "--fast", "--frames", "8", "--data",
                                              documents.path().string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return testing_support::runProgram(KS_KSHOST, arguments, 60);
    }
    testing_support::TempDir game;
    testing_support::TempDir documents;
    testing_support::TempDir work;
};

TEST_F(UiGameRun, AScriptedWindowOpensAndAClickFromTheInputFileReachesItsButton) {
    work.write("input.txt", "# the start button, once the window is up\nframe 6 click MainWin/_btnStart\n");
    const auto result = run({"--dev", "--input", (work.path() / "input.txt").string(), "--ui-dump"});
    ASSERT_EQ(result.status, 0) << result.out;
    std::size_t at = expectAfter(result.out, "MainWin OnInit", 0);
    at = expectAfter(result.out, "MainWin OnOpen", at);
    at = expectAfter(result.out, "button click: PlayClip(common_button, 1000, false)", at);
    at = expectAfter(result.out, "MainWin start clicked", at);
    at = expectAfter(result.out, "input line 2: clicked MainWin/_btnStart", at);
    at = expectAfter(result.out, "UI tree:", at);
    at = expectAfter(result.out, "window \"MainWin\"", at);
    expectAfter(result.out, "text \"_status\" 0,1120 750x60 text=\"Started!\"", at);
    // The second search starts one character past the first match, so npos proves that there is no
    // repeat.
    EXPECT_EQ(result.out.find("MainWin OnInit", result.out.find("MainWin OnInit") + 1), std::string::npos)
        << "OnInit runs once";
    EXPECT_EQ(result.out.find("[error]"), std::string::npos) << result.out;
}

TEST_F(UiGameRun, AnInputStepWithoutATargetFailsTheRun) {
    // This line is well formed and fails only when its target is looked up, so the message gives
    // just the line. The malformed file further down is reported with its file name as well.
    work.write("input.txt", "frame 6 click MainWin/_nothing\n");
    const auto result = run({"--input", (work.path() / "input.txt").string()});
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("[error] input line 1: no UI object at \"MainWin/_nothing\""), std::string::npos)
        << result.out;
    work.write("bad.txt", "frame six click X\n");
    const auto bad = run({"--input", (work.path() / "bad.txt").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("bad.txt: input line 1: \"six\" is not a frame number"), std::string::npos) << bad.out;
}

TEST_F(UiGameRun, TheScreenshotShowsTheWindowAsDrawn) {
    const std::string file = (work.path() / "shot.png").string();
    const auto result = run({"--screenshot", "6:" + file});
    ASSERT_EQ(result.status, 0) << result.out;
    std::ifstream in(file, std::ios::binary);
    const base::Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto image = engine::image_codec::decode(png);
    ASSERT_EQ(image.width, 1080);
    ASSERT_EQ(image.height, 1920);
    // Design units are 1.44 screen pixels (1080 / 750).
    const auto pixel = [&](int x, int y) {
        // Pixels are stored row by row with four bytes each. For (10, 10) the offset is (10 * 1080
        // + 10) * 4 = 43240, and the alpha byte at offset + 3 is left out of the comparison.
        const std::size_t at = (static_cast<std::size_t>(y) * 1080 + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    };
    EXPECT_EQ(pixel(10, 10), (std::array<int, 3>{0x1b, 0x26, 0x31})) << "the window's background graph";
    EXPECT_EQ(pixel(540, 1500), (std::array<int, 3>{0x27, 0xae, 0x60})) << "the start button's graph (design 375,1042)";
    // 450 / 1.44 is 312.5, which falls in design unit 312 on both axes.
    EXPECT_EQ(pixel(450, 450), (std::array<int, 3>{240, 140, 20})) << "the logo texture (design 312,312)";
    EXPECT_EQ(pixel(546, 386), (std::array<int, 3>{255, 255, 255})) << "the logo's white diagonal (texel 8,8)";
    // Counting over an area avoids depending on exact glyph positions. Blended edge pixels differ
    // from the pure colour and are not counted, so the threshold is far below the 680 * 115 pixels
    // searched.
    int titlePixels = 0;  // the title's glyphs, in its yellow
    for (int y = 115; y < 230; ++y)
        for (int x = 200; x < 880; ++x)
            if (pixel(x, y) == std::array<int, 3>{0xf4, 0xd0, 0x3f}) ++titlePixels;
    EXPECT_GT(titlePixels, 500) << "the title is drawn as text";
    // A malformed option value ends with status 2, unlike the status 1 of a failing input file.
    const auto wrong = run({"--screenshot", "six:x.png"});
    EXPECT_EQ(wrong.status, 2);
}

}  // namespace
