// InputTest — clicks and text entry by UI path, from C++ and from Lua, and
// the input file's lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/Console.h"

#include "UiKitFixture.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputPlayer.h"
#include "platform/ui/InputScript.h"
#include "platform/ui/Window.h"

namespace {

// Drives a shown BagWin window at three levels: calls to ui::Input with a UI path, the same calls
// made from Lua, and input scripts that ui::InputScript::parse turns into steps and
// ui::InputPlayer runs while the engine steps its frames. Errors of direct calls and of parsing
// arrive as std::invalid_argument and those of Lua as lua::Error, whereas the player counts its
// failures. WaitingInputTest adds a log of the frames in which the close button was clicked.
class InputTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        addMain();
        window = std::make_shared<ui::Window>();
        // This name is the first part of the paths below. The content pane is passed over in a
        // path, so "BagWin/_btnClose" goes from the window straight to a child of its content.
        window->setName("BagWin");
        window->setContentPane(create("BagWin"));
        window->Show();
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(InputTest, ClicksAndTypesByPathThroughTheWindowToItsContent) {
    int clicks = 0;
    ui::Input::find("BagWin/_btnClose").addClickListener([&] { ++clicks; });
    ui::Input::click("BagWin/_btnClose");
    EXPECT_EQ(clicks, 1);
    ui::Input::type("BagWin/_name", "hello");
    EXPECT_EQ(ui::Input::find("BagWin/_name").text(), "hello");
    auto* list = dynamic_cast<ui::Component*>(window->contentPane()->getChild("_list"));
    // Compares addresses, so the path must lead to the very title inside the list's first item. If
    // that item is not named "Item", the expected value is nullptr, which no found object can
    // equal, and the check fails.
    EXPECT_EQ(&ui::Input::find("BagWin/_list/Item/title"), list->getChildAt(0)->name() == "Item"
                                                              ? dynamic_cast<ui::Component*>(list->getChildAt(0))->getChild("title")
                                                              : nullptr);
}

TEST_F(InputTest, UnreachableTargetsAreErrors) {
    const struct {
        const char* path;
        const char* fault;
    } cases[] = {{"BagWin/_nothing", "no UI object at \"BagWin/_nothing\""},
                 {"Other/_btnClose", "no UI object"},
                 {"BagWin/tip", "\"tip\" is hidden"},
                 {"", "no UI object"}};
    // A click that does not throw reaches ADD_FAILURE. The message is searched for the expected
    // part only, so a row may quote as little of it as matters.
    for (const auto& c : cases) {
        try {
            ui::Input::click(c.path);
            ADD_FAILURE() << c.path;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
    // The same field takes text in the test above, so the cleared touchable flag is what makes
    // typing fail here.
    window->contentPane()->getChild("_name")->touchable = false;
    EXPECT_THROW(ui::Input::type("BagWin/_name", "x"), std::invalid_argument);
    EXPECT_THROW(ui::Input::type("BagWin/title", "x"), std::invalid_argument) << "a text field is no input";
}

TEST_F(InputTest, ScriptsClickAndTypeThroughUIInput) {
    eval("clicked = 0; UI.Input.Find('BagWin/_btnClose'):AddClick(function() clicked = clicked + 1 end)");
    eval("UI.Input.Click('BagWin/_btnClose'); UI.Input.Type('BagWin/_name', 'typed')");
    EXPECT_EQ(eval("return clicked").asInteger(), 1);
    EXPECT_EQ(ui::Input::find("BagWin/_name").text(), "typed");
    EXPECT_THROW(eval("UI.Input.Click('BagWin/none')"), lua::Error);
}

TEST_F(InputTest, ScriptsChangeFocusAndPauseAndPressKeysThroughUIInput) {
    eval("UI.Input.Focus(false); UI.Input.Pause(true); UI.Input.Key('escape')");
    EXPECT_FALSE(engine.hasFocus());
    EXPECT_TRUE(engine.isPaused());
    // Down during the next frame only.
    std::vector<bool> down;
    // Queues one reading of the key for the coming frame. It has to be called again before each
    // step to get one entry per frame.
    const auto watch = [&] { engine.runNextFrame([&] { down.push_back(engine.keyDown(engine::EscapeKey)); }); };
    watch();
    engine.step(0.1);
    watch();
    engine.step(0.1);
    // The key press was requested before the first step, so it shows in that frame and is gone in
    // the second.
    EXPECT_EQ(down, (std::vector<bool>{true, false}));
    EXPECT_THROW(eval("UI.Input.Key('space')"), lua::Error);
}

TEST_F(InputTest, InputFilesParseStepsAndRejectMalformedLines) {
    const auto script = ui::InputScript::parse(
        "# a comment\n\nframe 3 click BagWin/_btnClose\r\nframe 5 type \"say \\\"hi\\\"\" into BagWin/_name\n");
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[0].frame, 3u);
    EXPECT_EQ(script.steps()[0].line, 3u);
    EXPECT_EQ(script.steps()[0].path, "BagWin/_btnClose");
    EXPECT_EQ(script.steps()[1].action, ui::InputStep::Action::Type);
    EXPECT_EQ(script.steps()[1].text, "say \"hi\"");
    const auto events = ui::InputScript::parse("frame 1 focus false\nframe 2 pause true\nframe 3 key escape\n");
    ASSERT_EQ(events.steps().size(), 3u);
    EXPECT_EQ(events.steps()[0].action, ui::InputStep::Action::Focus);
    EXPECT_FALSE(events.steps()[0].on);
    EXPECT_EQ(events.steps()[1].action, ui::InputStep::Action::Pause);
    EXPECT_TRUE(events.steps()[1].on);
    EXPECT_EQ(events.steps()[2].action, ui::InputStep::Action::Key);
    EXPECT_EQ(events.steps()[2].text, "escape");
    const struct {
        const char* text;
        const char* fault;
    } bad[] = {{"frame x click A", "line 1: \"x\" is not a frame number"},
               {"frame 0 click A", "is not a frame number"},
               {"frame 2 hover A", "\"hover\" is not click, type, press"},
               {"hover A", "\"hover\" is not click, type, press"},
               {"frame 2", "\"\" is not click"},
               {"wait", "\"\" is not a number for the seconds to wait"},
               {"wait soon", "\"soon\" is not a number for the seconds to wait"},
               {"wait -1", "0 seconds or more"},
               {"wait 1 more", "unexpected text"},
               {"wait for", "no UI path to wait for"},
               {"wait for A B", "unexpected text"},
               {"frame 2 wait 1", "a wait takes no frame"},
               {"frame 2 wait for A", "a wait takes no frame"},
               {"frame 2 drag A 10", "\"\" is not a number for dy"},
               {"frame 2 pinch A -2", "positive number"},
               {"frame 2 tap 10 y", "\"y\" is not a number for y"},
               {"frame 2 type hi into A", "double quotes"},
               {"frame 2 type \"hi into A", "does not end"},
               {"frame 2 type \"hi\" onto A", "expected \"into\""},
               {"frame 2 click", "no UI path"},
               {"frame 2 key space", "\"space\" is not a key (escape)"},
               {"frame 2 focus maybe", "\"maybe\" is not true or false for focus"},
               {"frame 2 pause", "\"\" is not true or false for pause"},
               {"frame 2 pause true now", "unexpected text"},
               {"\nframe 2 click A B", "line 2: unexpected text"}};
    for (const auto& c : bad) {
        try {
            ui::InputScript::parse(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
}

TEST_F(InputTest, StepsWithoutAFrameAndWaitsParse) {
    using Action = ui::InputStep::Action;
    // A step written without a frame is stored with frame 0. That cannot be confused with a real
    // frame, because the parser refuses "frame 0". Spaces before a step are skipped.
    const struct {
        const char* text;
        Action action;
        std::uint64_t frame;
        const char* path;
        float a;
    } good[] = {{"click BagWin/_btnClose", Action::Click, 0, "BagWin/_btnClose", 0},
                {"  type \"hi\" into BagWin/_name", Action::Type, 0, "BagWin/_name", 0},
                {"frame 4 click BagWin/_btnClose", Action::Click, 4, "BagWin/_btnClose", 0},
                {"wait 2.5", Action::Wait, 0, "", 2.5f},
                {"wait 0", Action::Wait, 0, "", 0},
                {"wait for MainWin/_btnStart", Action::WaitFor, 0, "MainWin/_btnStart", 0},
                {"drag BagWin/_list 0 -30", Action::Drag, 0, "BagWin/_list", 0}};
    for (const auto& c : good) {
        const auto script = ui::InputScript::parse(c.text);
        // Asserted rather than expected, since the next line takes the first step of the list.
        ASSERT_EQ(script.steps().size(), 1u) << c.text;
        const ui::InputStep& step = script.steps()[0];
        EXPECT_EQ(step.action, c.action) << c.text;
        EXPECT_EQ(step.frame, c.frame) << c.text;
        EXPECT_EQ(step.path, c.path) << c.text;
        EXPECT_EQ(step.a, c.a) << c.text;
    }
}

// Plays steps that have no frame (and some that do) against the bag window.
class WaitingInputTest : public InputTest {
protected:
    // Starts the player on a new engine object, so it works only while the engine steps. Each call
    // also adds a listener that logs the frame of a click, so a second call in one test would log
    // every click twice. The timeout is in seconds of game time.
    ui::InputPlayer& play(const char* text, double timeout) {
        ui::Input::find("BagWin/_btnClose").addClickListener([this] { clickFrames.push_back(engine.frameCount()); });
        return *engine.createObject("input")->addComponent<ui::InputPlayer>(ui::InputScript::parse(text), timeout);
    }
    void steps(int count) {
        // Each frame lasts 0.1 s, so ten frames make one second; the frame numbers expected below
        // follow from this.
        for (int i = 0; i < count; ++i) engine.step(0.1);
    }
    // find() also returns objects that are hidden or untouchable, and only the input calls refuse
    // them. That lets a test switch the button off and on again by path.
    ui::Object& button() { return ui::Input::find("BagWin/_btnClose"); }
    std::vector<std::uint64_t> clickFrames;
    base::ConsoleCapture console;
};

TEST_F(WaitingInputTest, AClickWaitsForItsTargetAndRunsInTheFrameItTakesInput) {
    button().visible = false;
    auto& player = play("click BagWin/_btnClose\n", 10);
    steps(3);
    EXPECT_TRUE(clickFrames.empty());
    button().visible = true;
    button().touchable = false;
    steps(2);
    EXPECT_TRUE(clickFrames.empty()) << "an untouchable button takes no click";
    button().touchable = true;
    // The button was hidden in frames 1 to 3 and untouchable in 4 and 5, so 6 is the first frame
    // that can take the click. Frames 7 and 8 show that the step does not run again.
    steps(3);
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{6}));
    EXPECT_EQ(player.failures(), 0u);
    // endRun() counts a step that is still waiting as a failure, so the unchanged count proves
    // that the list was finished.
    player.endRun();
    EXPECT_EQ(player.failures(), 0u) << "nothing was left waiting";
}

TEST_F(WaitingInputTest, AStepWaitsNoLongerThanTheTimeoutAndTheNextGoesOn) {
    // The limit lies halfway between two frames, at 0.9 s and 1.0 s of waiting, so rounding in the
    // sum of the 0.1 s steps cannot move the timeout to another frame.
    auto& player = play("# first\nclick BagWin/_nothing\nclick BagWin/_btnClose\n", 0.95);
    steps(10);  // 0.9 s of waiting, from frame 1 to frame 10
    EXPECT_EQ(player.failures(), 0u);
    EXPECT_TRUE(clickFrames.empty());
    steps(1);
    EXPECT_EQ(player.failures(), 1u);
    EXPECT_EQ(console.count("input line 2: waited 0.95 s (--input-timeout): no UI object at \"BagWin/_nothing\""), 1u);
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{11}));
    steps(20);
    EXPECT_EQ(player.failures(), 1u) << "a step fails once";
}

TEST_F(WaitingInputTest, AStepLeftWaitingWhenTheRunEndsIsAFailure) {
    auto& player = play("frame 1 click BagWin/_btnClose\nclick BagWin/_nothing\nclick BagWin/_btnClose\n", 10);
    steps(3);
    player.endRun();
    EXPECT_EQ(player.failures(), 1u);
    EXPECT_EQ(console.count("input line 2: the run ended before this step ran"), 1u);
}

TEST_F(WaitingInputTest, AWaitLastsItsGameTimeAndNeverTimesOut) {
    // The timeout is shorter than the wait on purpose: were it applied to waits, the step would
    // fail after 1.0 s.
    auto& player = play("wait 1.45\nclick BagWin/_btnClose\n", 1.0);
    // The wait starts in frame 1, so frame 15 has reached 1.4 s. Frame 16 reaches 1.5 s, which
    // passes 1.45 s, and the click follows in that frame.
    steps(15);
    EXPECT_TRUE(clickFrames.empty());
    steps(1);
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{16}));
    EXPECT_EQ(player.failures(), 0u);
    EXPECT_EQ(console.count("input line 1: waited 1.45 s"), 1u);
}

TEST_F(WaitingInputTest, AWaitForAnObjectEndsWhenItIsShownTouchableOrNot) {
    ui::Object& tip = ui::Input::find("BagWin/tip");  // hidden in the package
    // An untouchable object would hold up a click, but a wait for it asks only that it is visible.
    // The flag stays false to the end of the test to show the difference.
    tip.touchable = false;
    auto& player = play("wait for BagWin/tip\nclick BagWin/_btnClose\n", 10);
    steps(4);
    EXPECT_TRUE(clickFrames.empty());
    tip.visible = true;
    // Frame 5 is the first with the tip visible; the wait ends and the click after it runs at
    // once.
    steps(1);
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{5}));
    EXPECT_EQ(console.count("input line 1: waited for BagWin/tip"), 1u);
    EXPECT_EQ(player.failures(), 0u);
}

TEST_F(WaitingInputTest, FrameStepsRunAtTheirFrameAndTheStepsAfterThemWaitForIt) {
    play("click BagWin/_btnClose\n"
         "frame 4 click BagWin/_btnClose\n"
         "click BagWin/_btnClose\n"
         "frame 2 click BagWin/_btnClose\n"
         "click BagWin/_btnClose\n",
         10);
    steps(6);
    // Line 4 runs in its frame though the chain reaches it only in frame 4;
    // line 5 follows it there.
    EXPECT_EQ(clickFrames, (std::vector<std::uint64_t>{1, 2, 4, 4, 4}));
}

TEST_F(InputTest, ThePlayerDeliversEachStepInItsFrameAndCountsFailures) {
    int clicks = 0;
    ui::Input::find("BagWin/_btnClose").addClickListener([&] { ++clicks; });
    auto* player = engine.createObject("input")->addComponent<ui::InputPlayer>(
        ui::InputScript::parse("frame 2 click BagWin/_btnClose\nframe 3 click BagWin/missing\n"));
    engine.step(0.1);
    EXPECT_EQ(clicks, 0);
    engine.step(0.1);
    EXPECT_EQ(clicks, 1);
    engine.step(0.1);
    EXPECT_EQ(player->failures(), 1u);
}

}  // namespace
