// Demo — `kshost demo`: the sample game end to end on loopback.  It deploys
// the built sample (version 1 in app/) into the output directory with a
// gate configuration naming the servers it starts inside the program: the
// hot-update file server, serving version 2 (hotupdate/), and the game
// server, answering every message in a gzip frame.  Then it runs the game
// with DemoDriver as the player and ends with a summary and the paths of
// the screenshot and the WAV of the run.
#pragma once

#include "CommandLine.h"

namespace kshost {

// Returns the process exit code; a demo that did not get to its end throws
// std::runtime_error naming the step it was stuck at.
int runDemo(const DemoOptions& options);

}  // namespace kshost
