// GameRun — `kshost run`: sets the engine up for a game directory, builds
// the boot scene and runs frames until the frame limit or a quit request.
#pragma once

#include <functional>

#include "CommandLine.h"

namespace engine {
class SceneObject;
}

namespace kshost {

// Components that a command running a game adds to the run's tools object
// (a scene object that survives scene loads) once the boot scene stands.
using AddTools = std::function<void(engine::SceneObject& tools)>;

// Returns the process exit code.  Errors reach the caller as exceptions.
int runGame(const RunOptions& options, const AddTools& addTools = {});

}  // namespace kshost
