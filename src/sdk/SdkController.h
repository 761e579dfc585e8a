// SdkController — the SDK layer's start-up: initialises the crash-report
// service once per process, from the boot component's start step.
#pragma once

namespace Velkarion::SDK {

class SdkController {
public:
    SdkController() = delete;

    // Returns normally.  This build has no crash-report agent yet: the call
    // only logs the debug line "SdkController.InitSdk: no crash-report agent".
    static void InitSdk();
};

}  // namespace Velkarion::SDK
