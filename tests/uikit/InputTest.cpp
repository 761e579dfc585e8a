// InputTest — clicks and text entry by UI path, from C++ and from Lua, and
// the input file's lines.
#include <gtest/gtest.h>

#include <vector>

#include "UiKitFixture.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputPlayer.h"
#include "platform/ui/InputScript.h"
#include "platform/ui/Window.h"

namespace {

class InputTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        addMain();
        window = std::make_shared<ui::Window>();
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
    for (const auto& c : cases) {
        try {
            ui::Input::click(c.path);
            ADD_FAILURE() << c.path;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what();
        }
    }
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
    const auto watch = [&] { engine.runNextFrame([&] { down.push_back(engine.keyDown(engine::EscapeKey)); }); };
    watch();
    engine.step(0.1);
    watch();
    engine.step(0.1);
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
    } bad[] = {{"click A", "line 1: a step starts with \"frame N\""},
               {"frame x click A", "\"x\" is not a frame number"},
               {"frame 0 click A", "is not a frame number"},
               {"frame 2 hover A", "\"hover\" is not click, type, press"},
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
