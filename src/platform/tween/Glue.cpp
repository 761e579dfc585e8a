// Glue — the library's registrations in order: bases before the classes
// that derive from them.
#include "platform/tween/Glue.h"

namespace tween {

void RegisterGlue(lua::Env& env) {
    registerEaseFactoryGlue(env);
    registerTweenGlue(env);
    registerTweenerGlue(env);
    registerSequenceGlue(env);
    registerTweenManagerGlue(env);
    registerTweenSettingsGlue(env);
    registerTweenParamsGlue(env);
    registerTweenShortcutsGlue(env);
    registerVirtualTweenGlue(env);
}

}  // namespace tween
