// CurrentActivity — the Android activity: the static field "currentActivity"
// of the engine's player class (build setting PlayerClass).
#pragma once

#include "platform/java/Class.h"
#include "platform/java/Object.h"

namespace Velkarion::SDK {

// The player class handle.
java::Class PlayerClass();
// A new handle to the activity; a Java failure reaches the caller.
java::Object CurrentActivity();

}  // namespace Velkarion::SDK
