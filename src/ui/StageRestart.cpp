// StageRestart — the toolkit's side of a restart.
#include "ui/StageRestart.h"

#include "platform/engine/Engine.h"

namespace KSFramework {

// The toolkit keeps no tweens of its own yet: there is nothing to step.
void StageRestart::FlushTweens() {}

// No text input of the toolkit has made the shared caret yet.
void StageRestart::DisposeSharedCaret() {}

void StageRestart::RaiseRestartFlag() { _restarting = true; }

void StageRestart::DestroyStageDriver() {
    engine::Engine& engine = engine::Engine::current();
    if (engine::SceneObject* driver = engine.find(DriverObjectName)) engine.destroyImmediate(driver);
}

// The toolkit's stage is its root's content scale, which outlives every
// stage; nothing else is held.
void StageRestart::DisposeStage() {}

// The loader class holds no Lua state yet.
void StageRestart::DisposeLoaderLuaState() {}

void StageRestart::CreateStage() { _restarting = false; }

}  // namespace KSFramework
