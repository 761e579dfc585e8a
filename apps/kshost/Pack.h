// Pack — `kshost pack SRC OUT`: builds a game's in-app directory from its
// source tree, showing progress on standard output.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code.  A bad source tree reaches the caller as
// KSFramework::PackError, whose message names the file.
int runPack(const PackOptions& options);

}  // namespace kshost
