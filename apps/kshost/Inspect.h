// Inspect — `kshost inspect BUNDLE`: lists a bundle file's assets with their
// kinds and sizes; `kshost inspect DIR`: lists the bundles of an in-app
// directory by the source path each was packed from, with asset counts and
// file sizes.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code.  A file that cannot be read, or is no
// bundle, and a directory that is no in-app directory reach the caller as
// an exception saying why.
int runInspect(const InspectOptions& options);

}  // namespace kshost
