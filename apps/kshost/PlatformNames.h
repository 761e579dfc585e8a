// PlatformNames — the names --platform takes, the same in `run`, `swarm` and
// `pack`: a platform answers to the host's name and to its bundles' folder.
#pragma once

#include <string>

#include "platform/engine/Settings.h"

namespace kshost {

// The platform `name` names; std::invalid_argument naming the accepted ones.
engine::Platform platformNamed(const std::string& name);

// The bundles' folder of the platform `name` names. The editors and Other
// have no bundles of their own (an editor reads its build target's), so they
// are refused like an unknown name, with std::invalid_argument.
std::string bundlesPlatformNamed(const std::string& name);

}  // namespace kshost
