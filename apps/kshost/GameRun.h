// GameRun — `kshost run`: sets the engine up for a game directory, builds
// the boot scene and runs frames until the frame limit or a quit request.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code.  Errors reach the caller as exceptions.
int runGame(const RunOptions& options);

}  // namespace kshost
