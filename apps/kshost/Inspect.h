// Inspect — `kshost inspect BUNDLE`: lists a bundle file's assets with their
// kinds and sizes.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code.  A file that cannot be read, or is no
// bundle, reaches the caller as an exception saying why.
int runInspect(const InspectOptions& options);

}  // namespace kshost
