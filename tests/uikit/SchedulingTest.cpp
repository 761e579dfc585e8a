// SchedulingTest — timers and tweens on their own.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Tweens.h"

namespace {

using SchedulingTest = UiKitFixture;

TEST_F(SchedulingTest, TimersRepeatTheirCountAndStopWhenRemoved) {
    int limited = 0, endless = 0;
    // Runs every second, twice in all; a count of 0, as in the next timer, means without end. Six
    // updates of 0.5 make 3 seconds: the first timer would be due at 1, 2 and 3 but stops after
    // two runs, the second runs at every update.
    ui::Timers::add(1, 2, [&] { ++limited; });
    const auto id = ui::Timers::add(0.5, 0, [&] { ++endless; });
    for (int i = 0; i < 6; ++i) ui::Timers::update(0.5);
    EXPECT_EQ(limited, 2);
    EXPECT_EQ(endless, 6);
    ui::Timers::remove(id);
    ui::Timers::update(0.5);
    EXPECT_EQ(endless, 6);
    EXPECT_FALSE(ui::Timers::exists(id));
    EXPECT_THROW(ui::Timers::add(-1, 0, [] {}), std::invalid_argument);
}

TEST_F(SchedulingTest, TweensCompleteOnceAndKillStopsThem) {
    int completed = 0;
    auto tween = ui::Tweens::to(2, 4, 1)->onComplete([&] { ++completed; });
    ui::Tweens::update(0.25);
    // A quarter of the way from 2 to 4: 2 + 2 * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(tween->value(), 2.5f);
    // Goes well past the end. The value must stop at 4, and the further update must not report
    // completion again.
    ui::Tweens::update(2);
    ui::Tweens::update(1);
    EXPECT_FLOAT_EQ(tween->value(), 4);
    EXPECT_EQ(completed, 1);
    auto killed = ui::Tweens::to(0, 1, 1)->onComplete([&] { ++completed; });
    killed->kill();
    ui::Tweens::update(2);
    EXPECT_EQ(completed, 1);
    auto jumped = ui::Tweens::to(0, 1, 1)->onComplete([&] { ++completed; });
    // With true the tween jumps to its end value and reports completion; the plain kill() above
    // does neither.
    jumped->kill(true);
    EXPECT_FLOAT_EQ(jumped->value(), 1);
    EXPECT_EQ(completed, 2);
    ui::Tweens::to(0, 1, 1);
    ui::Tweens::clean();
    EXPECT_EQ(ui::Tweens::running(), 0u);
}

TEST_F(SchedulingTest, TransitionsAnimateTheirTarget) {
    addMain();
    const auto bag = create("BagWin");
    ui::Transition* show = bag->getTransition("show");
    ASSERT_NE(show, nullptr);
    bool done = false;
    show->play([&] { done = true; });
    // play() puts the starting value in place at once, before any update.
    EXPECT_FLOAT_EQ(bag->getChild("title")->alpha, 0);
    ui::Tweens::update(0.25);
    EXPECT_FLOAT_EQ(bag->getChild("title")->alpha, 0.5f);
    bag->dispose();
    ui::Tweens::update(1);
    EXPECT_FALSE(done) << "disposing the component stops its transitions";
}

}  // namespace
