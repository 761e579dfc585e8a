// AppEventsRunTest — an input file drives the application's focus, pause
// and back key in a real run, and the hot-update script hears each.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameDirectory.h"
#include "OutputOrder.h"

namespace {

using testing_support::expectAfter;

TEST(AppEventsRun, InputStepsChangeFocusAndPauseAndPressTheBackKey) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("appevents.lua");
    game.pack();
    const auto input = game.root() / "input.txt";
    std::ofstream(input) << "frame 3 focus false\nframe 4 pause true\nframe 5 pause false\n"
                            "frame 5 focus true\nframe 6 focus true\nframe 6 key escape\n";
    const auto run = game.run({"--frames", "8", "--fast", "--input", input.string()});
    ASSERT_EQ(run.status, 0) << run.out;
    // Each change reaches the script at once; its per-frame poll sees a
    // changed focus again, later in the same frame.
    std::size_t at = expectAfter(run.out, "frame 3: focus false", 0);
    at = expectAfter(run.out, "input line 1: focus lost", at);
    at = expectAfter(run.out, "frame 3: focus false", at);
    at = expectAfter(run.out, "frame 4: pause true", at);
    at = expectAfter(run.out, "input line 2: paused", at);
    at = expectAfter(run.out, "frame 5: pause false", at);
    at = expectAfter(run.out, "frame 5: focus true", at);
    at = expectAfter(run.out, "input line 4: focus gained", at);
    at = expectAfter(run.out, "frame 5: focus true", at);
    at = expectAfter(run.out, "input line 6: pressed key escape", at);
    expectAfter(run.out, "frame 7: escape", at);
    EXPECT_EQ(run.out.find(": escape"), run.out.rfind(": escape")) << "the key is down one frame: " << run.out;
    EXPECT_EQ(run.out.find("frame 6: focus"), std::string::npos) << "a focus it has already changes nothing: " << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
