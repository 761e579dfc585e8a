// SdkController — the SDK layer's start-up: initialises the crash-report
// service once per client, from the boot component's start step.
#pragma once

namespace lua {
class Env;
}

namespace Velkarion::SDK {

class SdkController {
public:
    SdkController() = delete;

    // BuglyTool::Instance().InitBuglySDK(); its errors reach the caller.
    static void InitSdk();

    // Publishes the class as Velkarion.SDK.SdkController.
    static void RegisterGlue(lua::Env& env);
};

}  // namespace Velkarion::SDK
