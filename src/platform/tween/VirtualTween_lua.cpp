// VirtualTween_lua — Engine.VirtualTween.
#include "platform/tween/VirtualTween.h"

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {

void registerVirtualTweenGlue(lua::Env& env) {
    // Binds static functions and no constructor, since VirtualTween's constructor is deleted.
    // Argument checks stay in the bound functions, which throw for an empty callback.
    lua::Class<VirtualTween>(env, "Engine.VirtualTween")
        .staticMethod("Float", &VirtualTween::floatTween)
        .staticMethod("DelayedCall", &VirtualTween::delayedCall)
        .staticMethod("EasedValue", &VirtualTween::easedValue);
}

}  // namespace tween
