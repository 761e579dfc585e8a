// EaseFactory_lua — Engine.Ease and Engine.EaseFactory.
#include "platform/tween/EaseFactory.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/tween/Glue.h"

namespace tween {

// Publishes the curves to scripts: the enumeration is filled from kEaseNames, so a curve added
// there needs no change here, and evaluate is exposed as a static method.
void registerEaseFactoryGlue(lua::Env& env) {
    lua::Enum<Ease> ease(env, "Engine.Ease");
    for (const EaseName& named : kEaseNames) ease.value(named.name, named.ease);
    lua::Class<EaseFactory>(env, "Engine.EaseFactory")
        .staticMethod("StopMotion", &EaseFactory::stopMotion)
        .staticMethod("Evaluate", &evaluate);
}

}  // namespace tween
