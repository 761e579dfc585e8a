// AndroidSdkPlatform — the Android variant: requests go to the activity's
// Java method "doLogin", the activity being the engine's player class's
// static "currentActivity" (build setting PlayerClass).
#pragma once

#include "platform/java/Object.h"
#include "sdk/PlatformBase.h"

namespace Velkarion::SDK {

class AndroidSdkPlatform : public PlatformBase {
public:
    // Obtains the activity; a Java failure reaches the caller.
    AndroidSdkPlatform();

    void DoLogin(const std::string& jsonData) override;

private:
    java::Object _activity;
};

}  // namespace Velkarion::SDK
