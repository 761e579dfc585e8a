// GameRun — `kshost run`: sets the engine up for a game directory, builds
// the boot scene and runs frames until the frame limit or a quit request.
#pragma once

#include <functional>
#include <iostream>

#include "CommandLine.h"

namespace engine {
class SceneObject;
}

namespace kshost {

// Components that a command running a game adds to the run's tools object
// (a scene object that survives scene loads) once the boot scene stands.
using AddTools = std::function<void(engine::SceneObject& tools)>;

// Runs the game as a client world of its own on the calling thread, its
// console echoed to `out`.  Returns the process exit code: the one a script
// gave os.exit, else 0, or 1 when an input step failed.  Errors reach the
// caller as exceptions, after the client has ended: UsageError for options
// that contradict the frame limit (before the client starts), and, unless
// the options allow them, the script errors of a run that ended without
// os.exit, summed up as "N script errors; the first: MESSAGE".
int runGame(const RunOptions& options, const AddTools& addTools = {}, std::ostream& out = std::cout);

}  // namespace kshost
