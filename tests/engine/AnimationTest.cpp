// AnimationTest — clips sampled onto scene objects, and the Animation and
// Animator players running them on the engine clock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Engine;
using engine::WrapMode;

// localPosition.x from 0 to 10 over one second.
std::shared_ptr<AnimationClip> slide(WrapMode mode) {
    // The empty path binds the curve to the sampled object itself, and the linear ramp makes the
    // expected x ten times the clip time: 0.25 s gives 2.5.
    auto clip = std::make_shared<AnimationClip>("slide");
    clip->setCurve("", "localPosition.x", AnimationCurve::linear(0, 0, 1, 10));
    clip->wrapMode = mode;
    return clip;
}

// Samples one clip at 1 s, the middle of its two-second curves, so each bound channel should hold
// the mean of its end values: scale 1 to 3 gives 2, angle 0 to 90 gives 45.
TEST(AnimationClip, SamplesItsChannelsOntoTheObjectAndItsDescendants) {
    Engine engine;
    auto* root = engine.createObject("root");
    auto* hand = root->createChild("arm")->createChild("hand");
    AnimationClip clip;
    clip.setCurve("arm/hand", "localScale.y", AnimationCurve::linear(0, 1, 2, 3));
    clip.setCurve("", "localEulerAngles.z", AnimationCurve::linear(0, 0, 2, 90));
    // No child is called "missing", so sampling has to pass over this curve without failing. It
    // ends at 1 s, earlier than the others, so the length stays 2.
    clip.setCurve("missing", "localPosition.x", AnimationCurve::linear(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    clip.sampleAnimation(*root, 1.0f);
    EXPECT_FLOAT_EQ(hand->transform().localScale().y, 2.0f);
    EXPECT_NEAR(root->transform().localEulerAngles().z, 45.0f, 1e-3f);
    // An unknown property and an unknown component are both refused when the curve is set, before
    // any sampling.
    EXPECT_THROW(clip.setCurve("", "color.r", AnimationCurve::linear(0, 0, 1, 1)), std::invalid_argument);
    EXPECT_THROW(clip.setCurve("", "localPosition.w", AnimationCurve::linear(0, 0, 1, 1)), std::invalid_argument);
    clip.setCurve("arm/hand", "localScale.y", AnimationCurve());  // no keys: unbound
    // The angle curve still ends at 2 s, so losing the scale curve leaves the length as it was.
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
}

// Each case maps a time outside or past the one-second clip back into it.
TEST(AnimationClip, WrapModesMapTimePastTheEnd) {
    struct Case {
        WrapMode mode;
        float time;
        float expected;
    };
    // Loop keeps the remainder, 2.25 to 0.25, and a negative time wraps upwards, -0.25 to 0.75.
    // PingPong runs backwards in its second pass, so 1.25 becomes 2 - 1.25 = 0.75.
    for (const Case& c : {Case{WrapMode::Once, 1.5f, 1.0f}, Case{WrapMode::ClampForever, 7.0f, 1.0f},
                          Case{WrapMode::Loop, 2.25f, 0.25f}, Case{WrapMode::PingPong, 1.25f, 0.75f},
                          Case{WrapMode::Loop, -0.25f, 0.75f}})
        EXPECT_NEAR(slide(c.mode)->wrappedTime(c.time), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.time;
}

TEST(AnimationPlayer, PlaysWithTheFramesAndStopsAtTheEndOfAOnceClip) {
    Engine engine;
    auto* object = engine.createObject("box");
    auto* animation = object->addComponent<engine::Animation>();
    animation->clip = slide(WrapMode::Once);
    // A step of zero runs the start without moving the clock, so the clip begins at exactly 0.
    engine.step(0.0);  // start: the default clip begins
    ASSERT_TRUE(animation->isPlaying());
    engine.step(0.25);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 2.5f);
    engine.setTimeScale(2.0);
    engine.step(0.25);  // half a second of game time
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 7.5f);
    // Game time reaches 0.75 + 0.5 * 2 = 1.75 s, past the end. The player must still apply the
    // last pose, x = 10, before it stops.
    engine.step(0.5);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 10.0f);
    EXPECT_FALSE(animation->isPlaying());
    // An unknown clip name is reported by the return value, while Animator::play throws for an
    // unknown state.
    EXPECT_FALSE(animation->play("none"));
}

TEST(AnimationPlayer, ADisabledPlayerHoldsItsPose) {
    Engine engine;
    auto* object = engine.createObject("box");
    auto* animation = object->addComponent<engine::Animation>();
    animation->playAutomatically = false;
    // The clip is played by the name given here, not by its own name "slide".
    animation->addClip(slide(WrapMode::Loop), "run");
    engine.step(0.0);
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_TRUE(animation->play("run"));
    engine.step(0.5);
    animation->setEnabled(false);
    // Time spent disabled must not count. The clip stays at 0.5 s, so the later 0.25 s step
    // reaches 0.75 s and x = 7.5; had it run on, it would have looped round to 0.
    engine.step(0.25);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 5.0f);
    animation->setEnabled(true);
    engine.step(0.25);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 7.5f);
}

TEST(AnimatorPlayer, PlaysItsStateAtItsSpeedAndKeepsParameters) {
    Engine engine;
    auto* object = engine.createObject("hero");
    auto* animator = object->addComponent<engine::Animator>();
    // The first state added becomes the current one without a call to play.
    animator->addState("walk", slide(WrapMode::Loop));
    EXPECT_EQ(animator->currentState(), "walk");
    animator->speed = 2.0f;
    // 0.125 s at speed 2 is 0.25 s of clip time, hence x = 2.5.
    engine.step(0.125);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 2.5f);
    // Playing from a given place poses the object at once, with no step in between.
    animator->play("walk", 0.5f);
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 5.0f);
    // The failed call must leave the current state alone, as the next line checks.
    EXPECT_THROW(animator->play("fly"), std::invalid_argument);
    EXPECT_EQ(animator->currentState(), "walk");

    animator->setFloat("speed", 1.5f);
    animator->setInteger("lives", 3);
    // A trigger is read back through getBool and stays set until it is reset.
    animator->setTrigger("jump");
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 1.5f);
    EXPECT_EQ(animator->getInteger("lives"), 3);
    EXPECT_TRUE(animator->getBool("jump"));
    animator->resetTrigger("jump");
    EXPECT_FALSE(animator->getBool("jump"));
    EXPECT_EQ(animator->getInteger("never set"), 0);
}

}  // namespace
