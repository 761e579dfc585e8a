// Api — `kshost api`: the script API of a full environment (every glue
// registration of the host), as text or as annotation files.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code; a directory that cannot be written reaches
// the caller as an exception saying why.
int runApi(const ApiOptions& options);

}  // namespace kshost
