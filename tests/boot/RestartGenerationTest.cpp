// RestartGenerationTest — nothing of the old script generation runs after a
// restart: its UI timers and tweens end with its environment, a UI tween
// listener that fails during the teardown does not stop the restart, and
// the new generation's timers and tweens run.
#include <gtest/gtest.h>

#include "RestartFixture.h"
#include "platform/ui/Stage.h"

namespace {

class RestartGeneration : public RestartFixture {
protected:
    // The boot and the stage that steps UI timers and tweens, as the game's
    // first window makes it.
    void bootWithStage() {
        bootGame();
        ui::Stage::instance();
    }
    void restart() {
        main->Restart();
        frames(1);
        ASSERT_EQ(console.count("HotUpdate v1 run 2, restarted true"), 1u) << "the hot-update script ran again";
    }
};

TEST_F(RestartGeneration, TheOldTimersAndTweensEndAndTheNewOnesRun) {
    bootWithStage();
    eval("UI.Timers.Add(0, 0, function() print('old timer') end)\n"
         "UI.Tweens.To(0, 1, 100):OnUpdate(function() print('old tween') end)");
    frames(2);
    ASSERT_GE(console.count("old timer"), 1u);
    ASSERT_GE(console.count("old tween"), 1u);

    restart();
    console.clear();
    eval("UI.Timers.Add(0, 0, function() print('new timer') end)\n"
         "UI.Tweens.To(0, 1, 100):OnUpdate(function() print('new tween') end)");
    frames(3);

    EXPECT_EQ(console.count("old timer"), 0u);
    EXPECT_EQ(console.count("old tween"), 0u);
    EXPECT_EQ(console.count("new timer"), 3u);
    EXPECT_EQ(console.count("new tween"), 3u) << "the new generation's tweens keep updating";
    EXPECT_EQ(console.count("environment was disposed"), 0u);
    EXPECT_EQ(console.count("failed"), 0u);
}

TEST_F(RestartGeneration, AFailingUiTweenListenerDoesNotStopTheRestart) {
    bootWithStage();
    eval("UI.Tweens.To(0, 1, 100):OnUpdate(function() error('the listener fails') end)\n"
         "UI.Tweens.To(0, 1, 100):OnUpdate(function() print('its neighbour runs') end)");
    frames(1);
    ASSERT_GE(console.count("its neighbour runs"), 1u);
    restart();
    EXPECT_GE(console.count("the listener fails"), 1u) << "logged, with its traceback";
    EXPECT_EQ(console.count("restart: "), 0u) << "no step of the restart failed";
}

}  // namespace
