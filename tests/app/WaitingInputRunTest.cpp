// WaitingInputRunTest — input steps without frames in a real run: a click
// waits for a button that the window shows only after a while, and a step
// whose target never comes fails the run naming its line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GameDirectory.h"
#include "OutputOrder.h"

namespace {

using testing_support::expectAfter;

// The frame number that follows `text` in the output, after `from`; `from`
// moves past it.
int frameAfter(const std::string& output, const std::string& text, std::size_t& from) {
    from = expectAfter(output, text, from);
    if (output.compare(from, text.size(), text) != 0) return -1;
    from += text.size();
    return std::stoi(output.substr(from));
}

class WaitingInputRun : public ::testing::Test {
protected:
    void SetUp() override {
        game.addScript("ui/main/mainwin", "latebutton.lua");
        game.pack();
    }
    testing_support::ProgramResult runWith(const std::string& input, const std::vector<std::string>& extra) {
        const auto file = game.root() / "input.txt";
        std::ofstream(file) << input;
        std::vector<std::string> options{"--fast", "--frames", "120", "--input", file.string()};
        options.insert(options.end(), extra.begin(), extra.end());
        return game.run(options);
    }
    app_testing::GameDirectory game;
};

TEST_F(WaitingInputRun, AClickWaitsForItsButtonToBeShown) {
    const auto run = runWith("# no frames: each step when it can\nwait for MainWin/_status\nclick MainWin/_btnStart\n", {});
    ASSERT_EQ(run.status, 0) << run.out;
    std::size_t at = expectAfter(run.out, "input line 2: waited for MainWin/_status", 0);
    const int shown = frameAfter(run.out, "late button shown in frame ", at);
    const int clicked = frameAfter(run.out, "late button clicked in frame ", at);
    expectAfter(run.out, "input line 3: clicked MainWin/_btnStart", at);
    // Shown late in a frame, by the game's delayed call: clicked in the next.
    EXPECT_GT(shown, 10) << "the button was hidden for a while";
    EXPECT_GE(clicked, shown);
    EXPECT_LE(clicked, shown + 1);
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

TEST_F(WaitingInputRun, AStepThatWaitsTooLongOrIsLeftWaitingFailsTheRun) {
    const auto timedOut = runWith("click MainWin/_btnStart\nclick MainWin/_btnStart\n", {"--input-timeout", "0.5"});
    EXPECT_EQ(timedOut.status, 1) << timedOut.out;
    std::size_t at = expectAfter(timedOut.out,
                                 "[error] input line 1: waited 0.5 s (--input-timeout): \"MainWin/_btnStart\" takes "
                                 "no input: \"_btnStart\" is hidden",
                                 0);
    // The next step goes on waiting, and gets the button.
    expectAfter(timedOut.out, "input line 2: clicked MainWin/_btnStart", at);

    const auto cutShort = runWith("click MainWin/_btnStart\n", {"--frames", "5"});
    EXPECT_EQ(cutShort.status, 1) << cutShort.out;
    EXPECT_NE(cutShort.out.find("[error] input line 1: the run ended before this step ran"), std::string::npos)
        << cutShort.out;

    const auto badTimeout = runWith("click MainWin/_btnStart\n", {"--input-timeout", "0"});
    EXPECT_EQ(badTimeout.status, 2) << badTimeout.out;
    EXPECT_NE(badTimeout.out.find("--input-timeout takes a number of seconds more than 0, not \"0\""),
              std::string::npos)
        << badTimeout.out;
}

}  // namespace
