// TweenParams_lua — Engine.TweenParams, which scripts construct.
#include "platform/tween/TweenParams.h"

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {
namespace {

using Self = std::shared_ptr<TweenParams>;

// Lets scripts build a parameter set and chain its setters. The wrappers forward to the members;
// this one supplies the loop type that setLoops has no default for, and it is Restart whatever
// TweenSettings::defaultLoopType says.
Self loops(TweenParams& params, int count) { return params.setLoops(count, LoopType::Restart); }
Self onStart(TweenParams& params, Tween::Callback callback) { return params.onStart(std::move(callback)); }
Self onComplete(TweenParams& params, Tween::Callback callback) { return params.onComplete(std::move(callback)); }
Self onStepComplete(TweenParams& params, Tween::Callback callback) {
    return params.onStepComplete(std::move(callback));
}

}  // namespace

// SetLoops is registered twice, with a count alone and with a count and loop type. Values are not
// checked here, so a bad delay shows up only when the set is applied.
void registerTweenParamsGlue(lua::Env& env) {
    lua::Class<TweenParams>(env, "Engine.TweenParams")
        .constructor<>()
        .method("SetDelay", &TweenParams::setDelay)
        .method("SetLoops", &loops)
        .method("SetLoops", &TweenParams::setLoops)
        .method("SetEase", &TweenParams::setEase)
        .method("SetId", &TweenParams::setId)
        .method("SetAutoKill", &TweenParams::setAutoKill)
        .method("OnStart", &onStart)
        .method("OnComplete", &onComplete)
        .method("OnStepComplete", &onStepComplete)
        .method("Clear", &TweenParams::clear);
}

}  // namespace tween
