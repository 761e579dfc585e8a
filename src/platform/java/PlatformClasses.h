// PlatformClasses — the simulated platform Java side as the host finds it:
// the game activity, the support service, the crash agent, the notification
// plugin and the text-input plugin, each defined under the class names the
// build settings give.
#pragma once

namespace java {

void definePlatformClasses(int screenWidth, int screenHeight);

}  // namespace java
