// FrameRateRunTest — --fps sets the rate a run paces to from the first frame
// on, over the boot's 30: as fast as possible each frame advances the clock
// by one frame interval, at the wall clock frames are at least that apart.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameDirectory.h"

namespace {

struct Clock {
    int frame;
    double delta;
    double time;
};

// The "clock FRAME DELTA TIME" lines the fixture prints.
std::vector<Clock> clocksIn(const std::string& output) {
    std::vector<Clock> clocks;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("clock ")) continue;
        std::istringstream fields(line.substr(6));
        Clock clock{};
        fields >> clock.frame >> clock.delta >> clock.time;
        clocks.push_back(clock);
    }
    return clocks;
}

class FrameRateRun : public testing::Test {
protected:
    void SetUp() override {
        game.useHotUpdateScript("framerate.lua");
        game.pack();
    }
    app_testing::GameDirectory game;
};

TEST_F(FrameRateRun, AsFastAsPossibleEachFrameAdvancesTheClockByOneInterval) {
    const struct {
        std::vector<std::string> fps;
        double interval;
    } cases[] = {{{}, 1.0 / 30}, {{"--fps", "50"}, 1.0 / 50}, {{"--fps", "8"}, 1.0 / 8}, {{"--fps", "1000"}, 1.0 / 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps.empty() ? "the boot's rate" : c.fps[1]);
        std::vector<std::string> options{"--frames", "4", "--fast"};
        options.insert(options.end(), c.fps.begin(), c.fps.end());
        const auto run = game.run(options);
        ASSERT_EQ(run.status, 0) << run.out;
        const auto clocks = clocksIn(run.out);
        ASSERT_EQ(clocks.size(), 4u) << run.out;
        for (const Clock& clock : clocks) {
            EXPECT_NEAR(clock.delta, c.interval, 1e-4) << "frame " << clock.frame;
            EXPECT_NEAR(clock.time, clock.frame * c.interval, 1e-4) << "frame " << clock.frame;
        }
    }
}

TEST_F(FrameRateRun, AtTheWallClockFramesAreAnIntervalApart) {
    const auto run = game.run({"--frames", "6", "--fps", "10"});
    ASSERT_EQ(run.status, 0) << run.out;
    const auto clocks = clocksIn(run.out);
    ASSERT_EQ(clocks.size(), 6u) << run.out;
    // The boot frame's run stops after it, the next starts without waiting:
    // pacing holds from the third frame on.
    for (std::size_t i = 2; i < clocks.size(); ++i)
        EXPECT_GE(clocks[i].delta, 0.0999) << "frame " << clocks[i].frame << " came early (30 a second?)\n" << run.out;
}

TEST_F(FrameRateRun, ARateOutOfRangeIsAUsageError) {
    for (const char* fps : {"0", "1001", "-5", "ten", "2.5", ""}) {
        SCOPED_TRACE(fps);
        const auto run = game.run({"--frames", "2", "--fast", "--fps", fps});
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("--fps takes a whole number of frames a second from 1 to 1000, not \"" + std::string(fps) +
                               "\""),
                  std::string::npos)
            << run.out;
        EXPECT_TRUE(clocksIn(run.out).empty()) << "nothing ran\n" << run.out;
    }
}

}  // namespace
