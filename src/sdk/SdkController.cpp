// SdkController — crash-report start-up.
#include "sdk/SdkController.h"

#include "sdk/BuglyTool.h"

namespace Velkarion::SDK {

void SdkController::InitSdk() { BuglyTool::Instance().InitBuglySDK(); }

}  // namespace Velkarion::SDK
