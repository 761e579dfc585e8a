// IosSdkPlatform — the iOS variant: no requests of its own, so every one
// ends in PlatformBase's empty DoLogin.  The host never selects it.
#pragma once

#include "sdk/PlatformBase.h"

namespace Velkarion::SDK {

class IosSdkPlatform : public PlatformBase {};

}  // namespace Velkarion::SDK
