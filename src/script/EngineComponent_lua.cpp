// EngineComponent_lua — Engine.Component and the routines scripts start on it.
#include "script/EngineComponent.h"

#include <memory>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// A routine runs once: starting it again is an error, not a silent no-op.
engine::RoutineHandle startCoroutine(engine::Component& component, std::shared_ptr<engine::Routine> routine) {
    if (!routine) throw std::invalid_argument("StartCoroutine needs a routine");
    return component.startRoutine(std::move(*routine));
}

void stopCoroutine(engine::Component& component, std::shared_ptr<engine::RoutineHandle> handle) {
    if (handle) component.stopRoutine(*handle);
}

}  // namespace

void RegisterEngineComponentGlue(lua::Env& env) {
    lua::Class<engine::Routine>(env, "Engine.Routine");
    lua::Class<engine::RoutineHandle>(env, "Engine.RoutineHandle")
        .property("running", &engine::RoutineHandle::running)
        .property("finished", &engine::RoutineHandle::finished);
    lua::Class<engine::Component>(env, "Engine.Component")
        .method("StartCoroutine", &startCoroutine)
        .method("StopCoroutine", &stopCoroutine);
}

}  // namespace KSFramework
