// ComponentGlue — routines started and stopped from scripts.
#include "script/ComponentGlue.h"

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// Runs the routine's first step now; the routine then lives on this
// component, ending with it.  A routine can be started once.
engine::RoutineHandle startCoroutine(engine::Component& self, engine::Routine& routine) {
    return self.startRoutine(std::move(routine));
}

// By the routine object a script started, or by the handle it got back;
// routines of other components and finished ones are left alone.
void stopByRoutine(engine::Component& self, const engine::Routine& routine) { self.stopRoutine(routine.handle()); }
void stopByHandle(engine::Component& self, const engine::RoutineHandle& handle) { self.stopRoutine(handle); }

}  // namespace

void RegisterComponentGlue(lua::Env& env) {
    lua::Class<engine::Routine>(env, "Engine.Routine");
    lua::Class<engine::RoutineHandle>(env, "Engine.RoutineHandle")
        .property("running", +[](const engine::RoutineHandle& handle) { return handle.running(); })
        .property("finished", +[](const engine::RoutineHandle& handle) { return handle.finished(); });
    lua::Class<engine::Component>(env, "Engine.Component")
        .base<engine::Object>()
        .property("gameObject", [](const engine::Component& self) { return self.sceneObject(); })
        .property("transform", [](const engine::Component& self) -> engine::Transform& { return self.transform(); })
        .method("StartCoroutine", &startCoroutine)
        .method("StopCoroutine", &stopByRoutine)
        .method("StopCoroutine", &stopByHandle);
}

}  // namespace KSFramework
