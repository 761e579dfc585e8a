// WindowStageTest — windows on the root (hooks, sorting order, content
// scale), the stage's driver, and the restart flag stopping the toolkit's
// per-frame work.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/StageDriver.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Tweens.h"
#include "platform/ui/Window.h"

namespace {

// Notes each hook as it is called and otherwise behaves as a plain window, unless animateHide
// holds the hide back.
class RecordingWindow : public ui::Window {
public:
    std::vector<std::string> hooks;
    // Stands for a hide animation still under way: DoHideAnimation returns without hiding, and the
    // window waits for HideImmediately.
    bool animateHide = false;

protected:
    void OnInit() override { hooks.push_back("OnInit"); }
    void OnShown() override { hooks.push_back("OnShown"); }
    void OnHide() override { hooks.push_back("OnHide"); }
    void DoShowAnimation() override {
        // Noted before the base call, because the base goes on to show the window and OnShown has
        // to come after this entry.
        hooks.push_back("DoShowAnimation");
        ui::Window::DoShowAnimation();
    }
    void DoHideAnimation() override {
        hooks.push_back("DoHideAnimation");
        // The base version is what takes the window down and leads to OnHide, so skipping it
        // leaves the window showing.
        if (!animateHide) ui::Window::DoHideAnimation();
    }
};

using WindowStageTest = UiKitFixture;

TEST_F(WindowStageTest, HooksRunInTheirOrderAcrossShowsAndHides) {
    auto window = std::make_shared<RecordingWindow>();
    window->Show();
    window->Show();  // already shown: nothing new
    window->Hide();
    // A window is initialised once, so this second showing adds DoShowAnimation and OnShown but no
    // OnInit.
    window->Show();
    EXPECT_EQ(window->hooks, (std::vector<std::string>{"OnInit", "DoShowAnimation", "OnShown", "DoHideAnimation",
                                                       "OnHide", "DoShowAnimation", "OnShown"}));
    window->hooks.clear();
    window->animateHide = true;
    window->Hide();
    EXPECT_TRUE(window->isShowing()) << "an animated hide leaves the window up until it hides immediately";
    // Goes straight to OnHide without asking for the animation again.
    window->HideImmediately();
    EXPECT_EQ(window->hooks, (std::vector<std::string>{"DoHideAnimation", "OnHide"}));
    window->hooks.clear();
    window->Hide();
    EXPECT_TRUE(window->hooks.empty()) << "hiding a hidden window calls nothing";
}

TEST_F(WindowStageTest, WindowsStandInSortingOrder) {
    ui::Root& root = ui::Stage::instance().root();
    auto low = std::make_shared<ui::Window>(), high = std::make_shared<ui::Window>(), mid = std::make_shared<ui::Window>();
    high->setSortingOrder(300);
    mid->setSortingOrder(100);
    // Shown out of order on purpose: the place among the root's children must come from the
    // sorting order, with the untouched `low` beneath 100 and 300.
    high->Show();
    low->Show();
    mid->Show();
    ASSERT_EQ(root.numChildren(), 3u);
    EXPECT_EQ(root.getChildAt(0), low.get());
    EXPECT_EQ(root.getChildAt(1), mid.get());
    EXPECT_EQ(root.getChildAt(2), high.get());
    low->setSortingOrder(500);
    EXPECT_EQ(root.getChildAt(2), low.get()) << "a new order re-sorts a shown window";
}

TEST_F(WindowStageTest, TheRootMatchesTheDesignWidth) {
    engine.settings().screenWidth = 1080;
    engine.settings().screenHeight = 2160;
    // Matching the width gives a scale of 1080 / 750 = 1.44 and a root height of 2160 / 1.44 =
    // 1500. The design height of 1334 has no part in it.
    ui::Root::setContentScaleFactor(750, 1334, ui::ScreenMatchMode::MatchWidth);
    ui::Stage::instantiate();
    const ui::Root& root = ui::Stage::instance().root();
    EXPECT_FLOAT_EQ(root.width, 750);
    EXPECT_FLOAT_EQ(root.height, 1500);
    EXPECT_FLOAT_EQ(root.scaleFactor(), 1.44f);
    auto window = std::make_shared<ui::Window>();
    window->MakeFullScreen();
    EXPECT_FLOAT_EQ(window->height, 1500);
}

TEST_F(WindowStageTest, TheDriverStepsTimersAndTweensUnlessTheRestartFlagIsRaised) {
    ui::Stage::instantiate();
    engine::SceneObject* driver = engine.find(ui::Stage::DriverObjectName);
    ASSERT_NE(driver, nullptr);
    EXPECT_NE(driver->getComponent<ui::StageDriver>(), nullptr);
    int ticks = 0;
    // With an interval of 0 the timer fires once in each step, so `ticks` counts the steps that
    // reached the toolkit.
    ui::Timers::add(0, 0, [&] { ++ticks; });
    // A value the tween from 0 to 10 cannot give, so an update that never came would show.
    float last = -1;
    ui::Tweens::to(0, 10, 1)->onUpdate([&](float value) { last = value; });
    engine.step(0.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_FLOAT_EQ(last, 5);
    ui::Stage::setRestarting(true);
    engine.step(0.25);
    // The flag holds for a direct update too, not just for the one the driver makes.
    ui::Stage::instance().update(0.25);
    EXPECT_EQ(ticks, 1) << "nothing runs while the flag is raised";
    EXPECT_FLOAT_EQ(last, 5);
    ui::Stage::setRestarting(false);
    // Time spent under the flag is not made up: 0.5 s before and 0.5 s now complete the one-second
    // tween.
    engine.step(0.5);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(last, 10);
    EXPECT_EQ(ui::Tweens::running(), 0u) << "an ended tween leaves the scheduler";
}

TEST_F(WindowStageTest, DisposingTheStageDisposesItsWindowsAndANewStageHasANewRoot) {
    auto window = std::make_shared<RecordingWindow>();
    window->Show();
    // The handle turns null when its object is disposed. Comparing addresses would prove less,
    // since a new root may be given the old one's memory.
    const engine::Ref<ui::Root> first(&ui::Stage::instance().root());
    ui::Stage::dispose();
    // The test still owns the window through its shared_ptr, so disposal is a state of the object
    // and does not wait for the last owner.
    EXPECT_TRUE(window->isDisposed());
    EXPECT_FALSE(ui::Stage::hasInstance());
    ui::Stage::instantiate();
    EXPECT_EQ(first.get(), nullptr) << "the old root is disposed";
    EXPECT_FALSE(ui::Stage::instance().root().isDisposed());
    EXPECT_EQ(ui::Stage::instance().root().numChildren(), 0u);
}

}  // namespace
