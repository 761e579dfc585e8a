// CustomGLoader — the UI toolkit's loader class as this host extends it,
// registered as the toolkit's loader extension at boot so that every loader
// the toolkit makes is one of these.  It adds nothing to the toolkit's
// loader yet.
#pragma once

#include "platform/ui/Loader.h"

namespace KSFramework {

class CustomGLoader : public ui::Loader {};

}  // namespace KSFramework
