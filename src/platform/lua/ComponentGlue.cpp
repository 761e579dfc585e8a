// ComponentGlue — StartCoroutine and StopCoroutine on Engine.Component.
#include "platform/lua/ComponentGlue.h"

#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Class.h"

namespace lua {

// Registers both methods on the record that ClassSetup makes the base of each derived component's
// record, so scripts reach them through any component.
void registerComponentGlue(Env& env) {
    Class<engine::Component>(env, "Engine.Component")
        .method("StartCoroutine",
                +[](engine::Component& component, engine::Routine& routine) {
                    // The reference binds to the script's own routine object, so the move takes
                    // from that, not from a copy.
                    return component.startRoutine(std::move(routine));
                })
        .method("StopCoroutine", +[](engine::Component& component, const engine::RoutineHandle& routine) {
            component.stopRoutine(routine);
        });
}

}  // namespace lua
