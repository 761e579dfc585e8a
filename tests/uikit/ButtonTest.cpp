// ButtonTest — the click: package sound, named sound, selection modes,
// the linked controller page and popup, then the listeners.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"

namespace {

// Clicks buttons and checks everything that follows from a click. SetUp puts two recording lambdas
// into the sound hooks of ui::Button::state(), and the listeners of the tests push into the same
// events vector, so one comparison covers both what ran and in which order. The hooks capture the
// current fixture, which is why they are set again for each test.
class ButtonTest : public UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        addMain();
        ui::Button::state().PlayPackageSound = [this](const std::shared_ptr<engine::AudioClip>& clip, float volume) {
            // std::to_string writes a float with six decimals, so a volume of 0.5 is recorded as
            // "0.500000".
            events.push_back("package:" + clip->name() + ":" + std::to_string(volume));
        };
        ui::Button::state().PlayNamedSound = [this](const std::string& name) { events.push_back("named:" + name); };
    }
    std::vector<std::string> events;
};

TEST_F(ButtonTest, AClickPlaysBothSoundsThenSwitchesPageAndPopupThenTellsListeners) {
    const auto bag = create("BagWin");
    auto* button = dynamic_cast<ui::Button*>(bag->getChild("_btnClose"));
    ASSERT_NE(button, nullptr);
    ui::Controller* tabs = bag->getController("tabs");
    // The page is read while the listener runs, so "listener:shop" proves that the controller had
    // already switched by then.
    button->addClickListener([&] { events.push_back("listener:" + tabs->selectedPage()); });
    button->click();
    EXPECT_EQ(events, (std::vector<std::string>{"package:click:0.500000", "named:common_button", "listener:shop"}));
    EXPECT_TRUE(bag->getChild("tip")->visible) << "the linked popup shows";
    button->click();
    EXPECT_FALSE(bag->getChild("tip")->visible) << "and hides on the next click";
}

TEST_F(ButtonTest, AnEmptySoundNamePlaysNoNamedSound) {
    const auto button = std::make_shared<ui::Button>();
    // A button made in code already has a sound name, so it must be cleared here or the click
    // would record a "named:" event.
    button->_soundName.clear();
    button->click();
    EXPECT_TRUE(events.empty());
    const auto other = std::make_shared<ui::Button>();
    other->_soundName = "coin";
    other->click();
    EXPECT_EQ(events, std::vector<std::string>{"named:coin"}) << "no package sound without a package clip";
}

TEST_F(ButtonTest, SelectionModes) {
    // Each row holds the expected selected flag after one and after two clicks: Check toggles back
    // to false, Radio stays true, Common never becomes selected.
    const struct {
        ui::ButtonMode mode;
        bool afterOne, afterTwo;
    } cases[] = {{ui::ButtonMode::Common, false, false}, {ui::ButtonMode::Check, true, false},
                 {ui::ButtonMode::Radio, true, true}};
    for (const auto& c : cases) {
        auto button = std::make_shared<ui::Button>();
        button->mode = c.mode;
        button->click();
        EXPECT_EQ(button->selected, c.afterOne);
        button->click();
        EXPECT_EQ(button->selected, c.afterTwo);
    }
}

TEST_F(ButtonTest, AListenerMayDisposeTheButtonItClicks) {
    auto holder = std::make_shared<ui::Component>();
    auto button = std::make_shared<ui::Button>();
    holder->addChild(button);
    ui::Button* raw = button.get();
    // With the local reference dropped, the button hangs on its place in holder, and dispose()
    // takes it out of there in the middle of its own click. The listener after that one must still
    // be called, and raw must not be used once the click has returned.
    button.reset();
    raw->addClickListener([raw] { raw->dispose(); });
    raw->addClickListener([this] { events.push_back("second listener"); });
    holder->getChildAt(0)->click();
    EXPECT_EQ(holder->numChildren(), 0u);
    EXPECT_EQ(events.back(), "second listener");
}

}  // namespace
