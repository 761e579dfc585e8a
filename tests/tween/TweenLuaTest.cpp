// TweenLuaTest — the library as scripts see it under Engine.: tweens of
// numbers to Lua callbacks, sequences, eases by name and by function,
// parameter sets, settings, kill and complete callbacks, and errors for
// bad arguments.
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace {

using TweenLuaTest = TweenFixture;

// Runs Lua chunks that build tweens, steps the engine from C++, then reads the results back with
// further chunks. What a chunk leaves in global variables is how state passes from one eval to the
// next within a test; locals are gone when their chunk ends. The fixture registers the library in
// a new Lua environment for each test and resets the shared tween settings before and after it.
TEST_F(TweenLuaTest, AVirtualTweenReachesItsEndWithCallbacks) {
    eval(R"(
        seen, log = {}, {}
        tw = Engine.VirtualTween.Float(0, 30, 0.1, function(v) seen[#seen + 1] = v end)
        tw:SetEase(Engine.Ease.Linear):OnComplete(function() log[#log + 1] = 'complete' end)
          :OnKill(function() log[#log + 1] = 'kill' end)
    )");
    // 0.1 s is three frames, so the callback receives 10, 20 and 30, once a frame.
    frames(3);
    EXPECT_EQ(eval("return #seen").asInteger(), 3);
    EXPECT_NEAR(eval("return seen[1]").asNumber(), 10, 1e-3);
    EXPECT_EQ(eval("return seen[3]").asNumber(), 30);
    EXPECT_EQ(eval("return table.concat(log, ',')").asString(), "complete,kill");
    // The script's handle outlives the tween: after the kill its properties can still be read.
    EXPECT_FALSE(eval("return tw.isActive").asBoolean());
    EXPECT_EQ(eval("return tw.kind").asString(), "tweener");
}

// One pass is two frames up to 10, the callback, and two frames down to 0, so two loops take eight
// frames.
TEST_F(TweenLuaTest, ASequenceOfGetterSetterTweensRunsInOrder) {
    eval(R"(
        x, log = 0, {}
        local get, set = function() return x end, function(v) x = v end
        seq = Engine.Sequence()
        seq:Append(Engine.TweenManager.To(get, set, 10, 2 / 30):SetEase(Engine.Ease.Linear))
           :AppendCallback(function() log[#log + 1] = string.format('at %g', x) end)
           :Append(Engine.TweenManager.To(get, set, 0, 2 / 30):SetEase(Engine.Ease.Linear))
           :SetLoops(2, Engine.LoopType.Restart)
        seq:OnStepComplete(function() log[#log + 1] = 'loop' end)
    )");
    // Frame 3 is half way down again. The second tween read its start through get when its turn
    // came, so it runs from 10.
    frames(3);
    EXPECT_NEAR(eval("return x").asNumber(), 5, 1e-3);
    frames(5);
    // The callback runs again in the second loop and sees 10 both times, and each pass ends with
    // its own step.
    EXPECT_EQ(eval("return table.concat(log, ',')").asString(), "at 10,loop,at 10,loop");
    EXPECT_EQ(eval("return seq.completedLoops").asInteger(), 2);
    // The two tweens and the callback count as entries; looping adds none.
    EXPECT_EQ(eval("return seq.size").asInteger(), 3);
}

TEST_F(TweenLuaTest, EasesByNameAndByFunction) {
    eval(R"(
        a, b = 0, 0
        Engine.VirtualTween.Float(0, 1, 2 / 30, function(v) a = v end):SetEase(Engine.Ease.From('InQuad'))
        Engine.VirtualTween.Float(0, 1, 2 / 30, function(v) b = v end):SetEase(function(t) return t * t * t end)
        steps = Engine.EaseFactory.StopMotion(2, Engine.Ease.Linear)
    )");
    // One of two frames puts both eases at t = 0.5: the square gives 0.25 and the script's cube
    // 0.125.
    frames(1);
    EXPECT_NEAR(eval("return a").asNumber(), 0.25, 1e-4);
    EXPECT_NEAR(eval("return b").asNumber(), 0.125, 1e-4);
    EXPECT_EQ(eval("return steps(0.7)").asNumber(), 0.5);
    EXPECT_NEAR(eval("return Engine.EaseFactory.Evaluate(Engine.Ease.OutQuad, 0.5)").asNumber(), 0.75, 1e-6);
    // The eased share of the range is added to its start: 10 + (20 - 10) * 0.25 = 12.5.
    EXPECT_NEAR(eval("return Engine.VirtualTween.EasedValue(10, 20, 0.5, Engine.Ease.InQuad)").asNumber(), 12.5, 1e-5);
}

// One parameter set serves two tweens, so both carry the id 'hud', two loops and the same
// completion callback.
TEST_F(TweenLuaTest, ParamsSettingsAndKillsByIdAndTarget) {
    eval(R"(
        Engine.TweenSettings.defaultEase = Engine.Ease.Linear
        done = 0
        params = Engine.TweenParams():SetId('hud'):SetLoops(2):OnComplete(function() done = done + 1 end)
        v = 0
        one = Engine.VirtualTween.Float(0, 10, 1 / 30, function(x) v = x end):SetAs(params)
        two = Engine.VirtualTween.Float(0, 10, 1, function() end):SetAs(params)
    )");
    EXPECT_EQ(eval("return one.loops").asInteger(), 2);
    EXPECT_EQ(eval("return one.ease").asInteger(), 0) << "the default ease set by the script";
    // `one` lasts a frame per loop and completes here, while `two` still has most of its two
    // seconds to go.
    frames(2);
    EXPECT_EQ(eval("return done").asInteger(), 1);
    // `one` has already left, so the id matches a single tween. Passing true completes `two`
    // first, which raises done to 2.
    EXPECT_EQ(eval("return Engine.TweenManager.Kill('hud', true)").asInteger(), 1);
    EXPECT_EQ(eval("return done").asInteger(), 2) << "killed at its end, so it completed";
    EXPECT_EQ(eval("return Engine.TweenManager.Count").asInteger(), 0);
    // A nil target matches nothing and gives 0 rather than an error.
    EXPECT_EQ(eval("return Engine.TweenManager.KillTarget(nil)").asInteger(), 0);
}

// The bad values must surface as lua::Error from eval, whether they arrive through a call or
// through an assignment to a setting.
TEST_F(TweenLuaTest, BadArgumentsAreLuaErrors) {
    EXPECT_THROW(eval("Engine.VirtualTween.Float(0, 1, -1, function() end)"), lua::Error);
    EXPECT_THROW(eval("Engine.TweenSettings.timeScale = -2"), lua::Error);
    EXPECT_THROW(eval("Engine.Sequence():Append(nil)"), lua::Error);
    EXPECT_THROW(eval("Engine.EaseFactory.StopMotion(0, Engine.Ease.Linear)"), lua::Error);
    EXPECT_THROW(eval("Engine.Ease.From('Wobble')"), lua::Error);
    // The refused assignment of -2 left the setting at its default.
    EXPECT_EQ(eval("return Engine.TweenSettings.timeScale").asNumber(), 1);
}

}  // namespace
