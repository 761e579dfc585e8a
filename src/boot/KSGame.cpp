// KSGame — the creation step.
#include "boot/KSGame.h"

namespace KSFramework {

void KSGame::awake() { Instance = this; }

}  // namespace KSFramework
