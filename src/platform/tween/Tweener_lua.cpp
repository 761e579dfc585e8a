// Tweener_lua — Engine.Tweener.
#include "platform/tween/Tweener.h"

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {
namespace {

// Supplies the form without an argument, which relies on setRelative's default of true; a bound
// member pointer would lose that default.
std::shared_ptr<Tweener> relative(Tweener& tweener) { return tweener.setRelative(); }
std::shared_ptr<Tweener> relativeIf(Tweener& tweener, bool isRelative) { return tweener.setRelative(isRelative); }

}  // namespace

void registerTweenerGlue(lua::Env& env) {
    // From returns a Tweener, so SetRelative can still follow it in a chain.
    lua::Class<Tweener>(env, "Engine.Tweener")
        .base<Tween>()
        .method("SetRelative", &relative)
        .method("SetRelative", &relativeIf)
        .method("From", &Tweener::setFrom);
}

}  // namespace tween
