// ClientWorld — the client's world and engine, and their end in order.
#include "boot/ClientWorld.h"

#include <stdexcept>

#include "base/Console.h"
#include "platform/engine/FailureText.h"
#include "platform/ui/Stage.h"
#include "script/LuaModule.h"

namespace KSFramework {

// The engine is made in the body, when the world is already current on this thread, and its
// presence marks the client as running: end() empties it, which turns a second call into a no-op.
ClientWorld::ClientWorld() { engine_.emplace(); }

engine::Engine& ClientWorld::engine() {
    if (!engine_) throw std::logic_error("the client has ended");
    return *engine_;
}

void ClientWorld::end() noexcept {
    if (!engine_) return;
    try {
        LuaModule::Close();
        if (engine::SceneObject* driver = engine_->find(ui::Stage::DriverObjectName))
            engine_->destroyImmediate(driver);
        ui::Stage::dispose();
    } catch (...) {
        base::Console::error("The end of the client failed: " + engine::failureText(std::current_exception()));
    }
    // Outside the try block, so the engine goes even when an earlier step threw.
    engine_.reset();
    world_.endGeneration();
}

}  // namespace KSFramework
