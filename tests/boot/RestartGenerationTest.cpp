// RestartGenerationTest — nothing of the old script generation runs after a
// restart: its UI timers and tweens end with its environment, a UI tween
// listener that fails during the teardown does not stop the restart, and
// the new generation's timers and tweens run.
#include <gtest/gtest.h>

#include <string>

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
    const char* const start = "UI.Timers.Add(0, 0, function() print('%s timer') end)\n"
                              "UI.Tweens.To(0, 1, 100):OnUpdate(function() print('%s tween') end)\n"
                              "local value = 0\n"
                              "Engine.TweenManager.To(function() return value end, function(v) value = v end, 1, 100)\n"
                              "    :OnUpdate(function() print('%s library tween') end)";
    const auto startAll = [start](const std::string& generation) {
        std::string code = start;
        for (std::size_t at; (at = code.find("%s")) != std::string::npos;) code.replace(at, 2, generation);
        eval(code);
    };
    startAll("old");
    frames(2);
    ASSERT_GE(console.count("old timer"), 1u);
    ASSERT_GE(console.count("old tween"), 1u);
    ASSERT_GE(console.count("old library tween"), 1u);

    restart();
    console.clear();
    startAll("new");
    frames(3);

    EXPECT_EQ(console.count("old timer"), 0u);
    EXPECT_EQ(console.count("old tween"), 0u);
    EXPECT_EQ(console.count("old library tween"), 0u);
    EXPECT_EQ(console.count("new timer"), 3u);
    EXPECT_EQ(console.count("new tween"), 3u) << "the new generation's tweens keep updating";
    EXPECT_EQ(console.count("new library tween"), 3u);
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
