// Swarm — `kshost swarm`: many clients of one game at once in this process,
// each a client world on a thread of its own (docs/swarm.md).
#pragma once

#include <iostream>

#include "CommandLine.h"

namespace kshost {

// Runs every client to its end, then prints clients, failed and frames on
// `out`.  Returns 1 when any client failed, else 0.  Options that no client
// could run with (no game directory, an unwritable stats file) are errors
// thrown before any client starts.
int runSwarm(const SwarmOptions& options, std::ostream& out = std::cout);

}  // namespace kshost
