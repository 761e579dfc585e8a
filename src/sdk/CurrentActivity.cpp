// CurrentActivity — the player class and its activity.
#include "sdk/CurrentActivity.h"

#include "base/BuildSettings.h"

namespace Velkarion::SDK {

java::Class PlayerClass() { return java::Class(KSFramework::BuildSettings::Get("PlayerClass")); }

java::Object CurrentActivity() { return PlayerClass().getStatic<java::Object>("currentActivity"); }

}  // namespace Velkarion::SDK
