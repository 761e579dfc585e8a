// EngineAnimation_lua — curves, clips, Animation and Animator.
#include "script/EngineAnimation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Keyframe.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"

namespace KSFramework {
namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Keyframe;

// Puts the engine's curves, clips and their two players within reach of scripts. The helpers make
// new curves and clips through shared pointers, and the three register functions bind the classes,
// mostly by pointing at engine members and using a lambda where a call has several forms or a
// value needs converting. Data runs from keys into a curve, from curves into a clip through
// SetCurve, and from clips into an Animation or straight onto an object through SampleAnimation.
// The file keeps no state of its own: everything goes into the environment it is given.
lua::Owned<AnimationCurve> curveOf(std::vector<Keyframe> keys) { return {std::make_shared<AnimationCurve>(keys)}; }
lua::Owned<AnimationCurve> emptyCurve() { return {std::make_shared<AnimationCurve>()}; }

// Keys cross as copies: a script changes a curve through its members.
std::vector<Keyframe> keysOf(const AnimationCurve& curve) { return curve.keys(); }

// Keyframe comes first, then the curve built from a list of them. MoveKey and RemoveKey pass the
// script's index on as it is: no shift is made here between Lua's counting from one and the
// engine's own.
void registerCurves(lua::Env& env) {
    lua::Class<Keyframe>(env, "Engine.Keyframe")
        .constructor<>()
        .constructor<float, float>()
        .constructor<float, float, float, float>()
        .field("time", &Keyframe::time)
        .field("value", &Keyframe::value)
        .field("inTangent", &Keyframe::inTangent)
        .field("outTangent", &Keyframe::outTangent);
    // Because `keys` is read as a copy, changing that list leaves the curve as it was until the
    // list is assigned back, which replaces the whole set through setKeys. AddKey has two forms: a
    // ready Keyframe, or two numbers, so AddKey(0.5, 2) calls addKey({0.5, 2}) and leaves the
    // tangents to Keyframe's own defaults. `length` is cast to a signed 64-bit integer so that it
    // reaches Lua as an integer, not a float.
    lua::Class<AnimationCurve>(env, "Engine.AnimationCurve")
        .constructor(&emptyCurve)
        .constructor(&curveOf)
        .staticMethod("Linear", &AnimationCurve::linear)
        .staticMethod("EaseInOut", &AnimationCurve::easeInOut)
        .staticMethod("Constant", &AnimationCurve::constant)
        .property("keys", &keysOf, [](AnimationCurve& curve, std::vector<Keyframe> keys) { curve.setKeys(keys); })
        .property("length", [](const AnimationCurve& curve) { return static_cast<std::int64_t>(curve.length()); })
        .method("Evaluate", &AnimationCurve::evaluate)
        .method("AddKey", &AnimationCurve::addKey)
        .method("AddKey", [](AnimationCurve& curve, float time, float value) { return curve.addKey({time, value}); })
        .method("MoveKey", &AnimationCurve::moveKey)
        .method("RemoveKey", &AnimationCurve::removeKey);
}

lua::Owned<AnimationClip> makeClip() { return {std::make_shared<AnimationClip>()}; }

void registerClips(lua::Env& env) {
    lua::Enum<engine::WrapMode>(env, "Engine.WrapMode")
        .value("Once", engine::WrapMode::Once)
        .value("Loop", engine::WrapMode::Loop)
        .value("PingPong", engine::WrapMode::PingPong)
        .value("ClampForever", engine::WrapMode::ClampForever);
    // `length` and `empty` have a getter alone, so scripts can read but not assign them;
    // `frameRate` and `wrapMode` are plain fields, open both ways.
    lua::Class<AnimationClip>(env, "Engine.AnimationClip")
        .base<engine::Object>()
        .constructor(&makeClip)
        .field("frameRate", &AnimationClip::frameRate)
        .field("wrapMode", &AnimationClip::wrapMode)
        .property("length", &AnimationClip::length)
        .property("empty", &AnimationClip::empty)
        .method("SetCurve", &AnimationClip::setCurve)
        .method("ClearCurves", &AnimationClip::clearCurves)
        .method("SampleAnimation", [](const AnimationClip& clip, engine::SceneObject& root, float time) {
            // The clip is const and the root is not: sampling applies the clip to the object
            // passed in and needs no Animation component on it.
            clip.sampleAnimation(root, time);
        });
}

void registerPlayers(lua::Env& env) {
    using engine::Animation;
    using engine::Animator;
    // `isPlaying` and `IsPlaying` differ by more than a capital: the property asks about the
    // component as a whole, the method about one clip by name. The C++ calls behind them, like
    // those behind Play, take either no argument or a name, so a lambda pins down each form. Both
    // forms of Play return the engine's result to the script.
    lua::Class<Animation>(env, "Engine.Animation")
        .base<engine::Behaviour>()
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .property("isPlaying", [](const Animation& animation) { return animation.isPlaying(); })
        .property("time", &Animation::time)
        .property("clipCount", [](const Animation& animation) { return static_cast<std::int64_t>(animation.clipCount()); })
        .method("AddClip", &Animation::addClip)
        .method("RemoveClip", &Animation::removeClip)
        .method("GetClip", &Animation::getClip)
        .method("Play", [](Animation& animation) { return animation.play(); })
        .method("Play", [](Animation& animation, const std::string& name) { return animation.play(name); })
        .method("Stop", &Animation::stop)
        .method("IsPlaying", [](const Animation& animation, const std::string& name) { return animation.isPlaying(name); });
    // A member pointer carries no default arguments, so the form bound to &Animator::play needs
    // every argument from the script. The lambda before it serves Play(state) and lets C++ fill in
    // the rest.
    lua::Class<Animator>(env, "Engine.Animator")
        .base<engine::Behaviour>()
        .field("speed", &Animator::speed)
        .property("currentState", &Animator::currentState)
        .property("stateTime", &Animator::stateTime)
        .method("AddState", &Animator::addState)
        .method("HasState", &Animator::hasState)
        .method("Play", [](Animator& animator, const std::string& state) { animator.play(state); })
        .method("Play", &Animator::play)
        .method("SetFloat", &Animator::setFloat)
        .method("GetFloat", &Animator::getFloat)
        .method("SetInteger", &Animator::setInteger)
        .method("GetInteger", &Animator::getInteger)
        .method("SetBool", &Animator::setBool)
        .method("GetBool", &Animator::getBool)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger);
}

}  // namespace

// Behaviour, the base of both players, is bound by RegisterEngineComponentsGlue, which is where
// their `enabled` comes from.
void RegisterEngineAnimationGlue(lua::Env& env) {
    registerCurves(env);
    registerClips(env);
    registerPlayers(env);
}

}  // namespace KSFramework
