// EngineAnimation — the script names of animation: Engine.Keyframe,
// Engine.AnimationCurve (keys, Evaluate, Linear, EaseInOut, Constant),
// Engine.AnimationClip (SetCurve, length, wrapMode, SampleAnimation),
// Engine.Animation (clips by name, Play, Stop, isPlaying), Engine.Animator
// (states, Play, speed, parameters) and the Engine.WrapMode enumeration.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineAnimationGlue(lua::Env& env);

}  // namespace KSFramework
