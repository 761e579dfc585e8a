// Tween_lua — Engine.Tween (what every tween answers) and Engine.LoopType.
#include "platform/tween/Tween.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/tween/Glue.h"
#include "platform/tween/TweenParams.h"

namespace tween {
namespace {

using Callback = std::function<void()>;
using Self = std::shared_ptr<Tween>;

// Leaves the loop type out, so Tween decides what applies. The shorter forms need functions of
// their own, because a pointer to a member function carries no default arguments.
Self loops(Tween& tween, int count) { return tween.setLoops(count); }
Self loopsOfType(Tween& tween, int count, LoopType type) { return tween.setLoops(count, type); }
// Registered as a second SetEase: scripts pass either an Ease value or their own function from
// float to float. The curve arrives by value and is moved on, which avoids another copy of the
// std::function.
Self easeCurve(Tween& tween, std::function<float(float)> curve) { return tween.setEaseFunction(std::move(curve)); }
Self as(Tween& tween, const TweenParams& params) { return tween.setAs(params); }
Self target(Tween& tween, engine::Object* object) { return tween.setTarget(object); }
// The five callback setters work alike: the callback is moved into the tween's setter, and the
// returned shared_ptr lets a script chain the next call on it.
Self onStart(Tween& tween, Callback callback) { return tween.onStart(std::move(callback)); }
Self onUpdate(Tween& tween, Callback callback) { return tween.onUpdate(std::move(callback)); }
Self onStepComplete(Tween& tween, Callback callback) { return tween.onStepComplete(std::move(callback)); }
Self onComplete(Tween& tween, Callback callback) { return tween.onComplete(std::move(callback)); }
Self onKill(Tween& tween, Callback callback) { return tween.onKill(std::move(callback)); }
// Returns nothing, unlike the setters above, so a script's call chain ends here. The form below
// adds the choice of completing the tween.
void kill(Tween& tween) { tween.kill(); }
void killCompleting(Tween& tween, bool complete) { tween.kill(complete); }
// Passes the time alone and leaves the play choice to Tween's own handling; gotoAndPlay passes
// both.
void gotoTime(Tween& tween, double seconds) { tween.gotoTime(seconds); }
void gotoAndPlay(Tween& tween, double seconds, bool andPlay) { tween.gotoTime(seconds, andPlay); }

// This and the getters below take a const Tween, so reading a property cannot call a changing
// method of the tween. Text is returned as a std::string, so the script side does not depend on
// storage inside the tween.
std::string kindOf(const Tween& tween) { return tween.kind(); }
std::string idOf(const Tween& tween) { return tween.id(); }
bool activeOf(const Tween& tween) { return tween.isActive(); }
bool playingOf(const Tween& tween) { return tween.isPlaying(); }
bool completeOf(const Tween& tween) { return tween.isComplete(); }
int loopsOf(const Tween& tween) { return tween.loops(); }
LoopType loopTypeOf(const Tween& tween) { return tween.loopType(); }
Ease easeOf(const Tween& tween) { return tween.ease(); }
double delayOf(const Tween& tween) { return tween.delay(); }
double durationOf(const Tween& tween) { return tween.duration(); }
double fullDurationOf(const Tween& tween) { return tween.fullDuration(); }
double elapsedOf(const Tween& tween) { return tween.elapsed(); }
int completedLoopsOf(const Tween& tween) { return tween.completedLoops(); }

}  // namespace

// Registers the loop types first, then the class whose SetLoops and loopType use them. A new
// LoopType value has to be added to this list as well before scripts can name it.
void registerTweenGlue(lua::Env& env) {
    lua::Enum<LoopType>(env, "Engine.LoopType")
        .value("Restart", LoopType::Restart)
        .value("Yoyo", LoopType::Yoyo)
        .value("Incremental", LoopType::Incremental);
    // The properties are given a getter and no setter; changes go through the Set methods instead.
    // SetLoops, SetEase, Kill and Goto are each bound twice, and the forms differ in argument
    // count or, for SetEase, in argument type.
    lua::Class<Tween>(env, "Engine.Tween")
        .method("SetDelay", &Tween::setDelay)
        .method("SetLoops", &loops)
        .method("SetLoops", &loopsOfType)
        .method("SetEase", &Tween::setEase)
        .method("SetEase", &easeCurve)
        .method("SetId", &Tween::setId)
        .method("SetAutoKill", &Tween::setAutoKill)
        .method("SetTimeScale", &Tween::setTimeScale)
        .method("SetAs", &as)
        .method("SetTarget", &target)
        .method("OnStart", &onStart)
        .method("OnUpdate", &onUpdate)
        .method("OnStepComplete", &onStepComplete)
        .method("OnComplete", &onComplete)
        .method("OnKill", &onKill)
        .method("Play", &Tween::play)
        .method("Pause", &Tween::pause)
        .method("Restart", &Tween::restart)
        .method("Complete", &Tween::complete)
        .method("Kill", &kill)
        .method("Kill", &killCompleting)
        .method("Goto", &gotoTime)
        .method("Goto", &gotoAndPlay)
        .property("kind", &kindOf)
        .property("id", &idOf)
        .property("isActive", &activeOf)
        .property("isPlaying", &playingOf)
        .property("isComplete", &completeOf)
        .property("loops", &loopsOf)
        .property("loopType", &loopTypeOf)
        .property("ease", &easeOf)
        .property("delay", &delayOf)
        .property("duration", &durationOf)
        .property("fullDuration", &fullDurationOf)
        .property("elapsed", &elapsedOf)
        .property("completedLoops", &completedLoopsOf);
}

}  // namespace tween
