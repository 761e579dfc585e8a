// GoldenScreenshotRunTest — `--expect-screenshot` on the sample game: a
// golden that `--screenshot` made passes; one with a region repainted fails
// with exit 1, the share on the last line, and the drawn and the diff
// pictures beside it, unless the tolerance allows that share; a channel
// change within the per-channel tolerance passes; a missing golden fails
// naming it and leaves the drawn picture to adopt; a frame past --frames is
// a usage error.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "GameDirectory.h"
#include "platform/engine/ImageCodec.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::TempDir;

// Text, because it is joined into arguments such as "6:golden.png". It is also the --frames limit,
// so the expected messages with "frame 6" and the rejected frame 7 below have to change along with
// it.
constexpr const char* kFrame = "6";
// The repainted block: from (kLeft, kTop), kSide pixels square, more than
// a tenth of a percent of the sample's 1920x1080 screen.
constexpr int kLeft = 10, kTop = 10, kSide = 60;

// Decodes to four bytes a pixel, row by row. Comparing decoded pixels keeps the tests independent
// of how the PNG was compressed.
engine::DecodedImage readPng(const fs::path& file) {
    const std::string bytes = TempDir::read(file);
    return engine::image_codec::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Replaces an existing file, which is how the tests alter a golden in place. The temporary stream
// closes with the statement, before the next run reads the picture.
void writePng(const fs::path& file, const engine::DecodedImage& image) {
    const base::Bytes png = engine::image_codec::encodePng(image.width, image.height, image.rgba);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(png.data()),
                                                                   static_cast<std::streamsize>(png.size()));
}

// The block's colour channels moved by `delta` (away from the nearer end),
// or painted magenta when `delta` is 0.
void repaint(engine::DecodedImage& image, int delta) {
    // The image must be at least 70 pixels wide and high, since the block ends at kLeft + kSide
    // and kTop + kSide without a bounds check. Alpha, the fourth channel, is left as it was.
    for (int y = kTop; y < kTop + kSide; ++y)
        for (int x = kLeft; x < kLeft + kSide; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                // At width 1920 the block's first pixel, (10, 10), starts at byte (10 * 1920 + 10)
                // * 4 = 76840.
                std::uint8_t& value = image.rgba[(std::size_t(y) * image.width + x) * 4 + channel];
                // Magenta is 255, 0, 255, so only channel 1 becomes 0. Otherwise values below 128
                // go up and the rest go down, which keeps the byte from wrapping: with delta 9,
                // 127 becomes 136 and 128 becomes 119.
                if (delta == 0) value = channel == 1 ? 0 : 255;
                else value = value < 128 ? value + delta : value - delta;
            }
}

// Runs the sample game directly, without a packed copy. All runs of one test share `documents`,
// and the comparisons rely on repeated runs drawing the same pixels.
class GoldenScreenshotRun : public testing::Test {
protected:
    testing_support::ProgramResult run(std::vector<std::string> options) const {
        std::vector<std::string> args = {"run", KS_SAMPLE_GAME, "--frames", kFrame, "--fast", "--data",
                                         documents.path().string()};
        args.insert(args.end(), options.begin(), options.end());
        return testing_support::runProgram(KS_KSHOST, args, 60);
    }
    // Lets the program draw the golden itself, so no picture has to be stored with the tests. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    fs::path makeGolden() const {
        const fs::path golden = work.path() / "golden.png";
        const auto made = run({"--screenshot", std::string(kFrame) + ":" + golden.string()});
        EXPECT_EQ(made.status, 0) << made.out;
        return golden;
    }
    // Builds golden.actual.png or golden.diff.png in the golden's directory. The stem is fixed, so
    // it fits only a golden called golden.png.
    static fs::path besideGolden(const fs::path& golden, const std::string& suffix) {
        return golden.parent_path() / ("golden." + suffix + ".png");
    }
    std::string expect(const fs::path& golden) const { return std::string(kFrame) + ":" + golden.string(); }

    TempDir documents;
    TempDir work;
};

TEST_F(GoldenScreenshotRun, ItsOwnScreenshotPasses) {
    const fs::path golden = makeGolden();
    const auto checked = run({"--expect-screenshot", expect(golden)});
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_THAT(checked.out, HasSubstr("frame 6: the stage matches " + golden.string()));
    // A match must leave no pictures behind.
    EXPECT_FALSE(fs::exists(besideGolden(golden, "actual")));
    EXPECT_FALSE(fs::exists(besideGolden(golden, "diff")));
}

TEST_F(GoldenScreenshotRun, ARepaintedRegionFailsWithItsShareAndThePictures) {
    const fs::path golden = makeGolden();
    // Kept before the golden is overwritten, as the reference for what the run should draw again.
    const engine::DecodedImage drawn = readPng(golden);
    engine::DecodedImage changed = drawn;
    repaint(changed, 0);
    writePng(golden, changed);

    const auto checked = run({"--expect-screenshot", expect(golden)});
    EXPECT_EQ(checked.status, 1) << checked.out;
    const std::string pixels = std::to_string(drawn.width * drawn.height);
    EXPECT_THAT(app_testing::lastLine(checked.out),
                HasSubstr("kshost: frame 6: the screenshot differs from " + golden.string() + " in "));
    // 60 * 60 = 3600 pixels of 1920 * 1080 = 2073600 is about 0.17%, just above the default limit
    // of 0.1%.
    EXPECT_THAT(app_testing::lastLine(checked.out), HasSubstr("(" + std::to_string(kSide * kSide) + " of " + pixels +
                                                              "; at most 0.1% may differ)"));

    EXPECT_EQ(readPng(besideGolden(golden, "actual")).rgba, drawn.rgba) << "what the run drew";
    const engine::DecodedImage diff = readPng(besideGolden(golden, "diff"));
    // The loop below relies on the diff having the drawn picture's size, so a mismatch in width
    // ends the test here.
    ASSERT_EQ(diff.width, drawn.width);
    int red = 0, redInBlock = 0;
    for (int y = 0; y < diff.height; ++y)
        for (int x = 0; x < diff.width; ++x) {
            const std::uint8_t* pixel = &diff.rgba[(std::size_t(y) * diff.width + x) * 4];
            // Pure red marks a differing pixel in the diff; any other colour is skipped.
            if (pixel[0] != 255 || pixel[1] != 0 || pixel[2] != 0) continue;
            ++red;
            redInBlock += x >= kLeft && x < kLeft + kSide && y >= kTop && y < kTop + kSide;
        }
    EXPECT_EQ(red, kSide * kSide);
    // Together the two counts prove the marking exact: 3600 red pixels, all inside a block of
    // 3600, leave none unmarked there and none marked elsewhere.
    EXPECT_EQ(redInBlock, red);

    // The tolerance is in percent, so 0.5 covers the 0.17% that failed above, against the same
    // altered golden.
    const auto allowed = run({"--expect-screenshot", expect(golden), "--screenshot-tolerance", "0.5"});
    EXPECT_EQ(allowed.status, 0) << allowed.out;
}

TEST_F(GoldenScreenshotRun, AChannelChangeWithinTheToleranceOfEachChannelPasses) {
    const fs::path golden = makeGolden();
    const engine::DecodedImage drawn = readPng(golden);
    // The limit for a channel is inclusive: a change of 8 is no difference, 9 is one. With 9 the
    // whole block counts, and its share is over 0.1%, so the run fails.
    for (const auto& [delta, status] : std::vector<std::pair<int, int>>{{8, 0}, {9, 1}}) {
        SCOPED_TRACE("delta " + std::to_string(delta));
        // Starts again from the drawn picture, so that the deltas do not add up over the passes.
        engine::DecodedImage changed = drawn;
        repaint(changed, delta);
        writePng(golden, changed);
        EXPECT_EQ(run({"--expect-screenshot", expect(golden)}).status, status);
    }
}

TEST_F(GoldenScreenshotRun, AMissingGoldenIsAnErrorThatLeavesThePictureToAdopt) {
    const fs::path golden = work.path() / "golden.png";
    const auto checked = run({"--expect-screenshot", expect(golden)});
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_THAT(app_testing::lastLine(checked.out),
                HasSubstr("kshost: frame 6: there is no golden screenshot " + golden.string()));
    // An ASSERT, since the rename below throws when the file is missing.
    ASSERT_TRUE(fs::exists(besideGolden(golden, "actual")));
    fs::rename(besideGolden(golden, "actual"), golden);
    EXPECT_EQ(run({"--expect-screenshot", expect(golden)}).status, 0) << "the adopted picture passes";
}

TEST_F(GoldenScreenshotRun, BadOptionsAreUsageErrors) {
    const std::string golden = (work.path() / "golden.png").string();
    // Covers a frame past the end, frame 0, a file that is not .png, and tolerances that are too
    // large, negative or not a number. No golden exists here, yet the status must be 2 and not the
    // 1 of a missing golden, so the options are checked first.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--expect-screenshot", "7:" + golden},
             {"--expect-screenshot", "0:" + golden},
             {"--expect-screenshot", "3:" + (work.path() / "golden.jpg").string()},
             {"--expect-screenshot", "3:" + golden, "--screenshot-tolerance", "1.5"},
             {"--expect-screenshot", "3:" + golden, "--screenshot-tolerance", "-0.1"},
             {"--expect-screenshot", "3:" + golden, "--screenshot-tolerance", "some"}}) {
        SCOPED_TRACE(options.back());
        const auto checked = run(options);
        EXPECT_EQ(checked.status, 2) << checked.out;
        EXPECT_EQ(checked.out.find("HotUpdate"), std::string::npos) << "the client never started";
    }
    EXPECT_THAT(run({"--expect-screenshot", "7:" + golden}).out,
                HasSubstr("kshost: --expect-screenshot 7:" + golden + ": frame 7 is past the last frame of the run "
                          "(--frames 6)"));
    // No frame was drawn, so there is no picture to adopt either.
    EXPECT_FALSE(fs::exists(work.path() / "golden.actual.png"));
}

}  // namespace
