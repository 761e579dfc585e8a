// PlatformClasses — each simulated class under its build-settings name.
#include "platform/java/PlatformClasses.h"

#include "base/BuildSettings.h"
#include "platform/java/CrashAgent.h"
#include "platform/java/GameActivity.h"
#include "platform/java/NotificationPlugin.h"
#include "platform/java/SupportService.h"
#include "platform/java/TextInputPlugin.h"

namespace java {

// Reads each class name from the build settings and passes it to the function that defines that
// class. The names are looked up afresh on every call, and the screen size goes to the game
// activity alone. Registry::reset() drops all classes, so they must be defined again after it.
void definePlatformClasses(int screenWidth, int screenHeight) {
    using KSFramework::BuildSettings;
    defineGameActivity({BuildSettings::Get("PlayerClass"), BuildSettings::Get("PlayerFieldName")}, screenWidth,
                       screenHeight);
    defineSupportService(BuildSettings::Get("SupportClass"));
    defineCrashAgent(BuildSettings::Get("CrashReportClass"));
    defineNotificationPlugin(
        {BuildSettings::Get("NotificationManagerClass"), BuildSettings::Get("NotificationActionClass")});
    defineTextInputPlugin(BuildSettings::Get("TextInputClass"));
}

}  // namespace java
