// SdkController — the SDK layer's start-up: initialises the crash-report
// service once per process, from the boot component's start step.
#pragma once

namespace Velkarion::SDK {

class SdkController {
public:
    SdkController() = delete;

    // BuglyTool::Instance().InitBuglySDK(); its errors reach the caller.
    static void InitSdk();
};

}  // namespace Velkarion::SDK
