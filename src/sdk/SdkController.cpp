// SdkController — crash-report start-up.
#include "sdk/SdkController.h"

#include "base/Log.h"

namespace Velkarion::SDK {

void SdkController::InitSdk() { KSFramework::Log::Debug("SdkController.InitSdk: no crash-report agent"); }

}  // namespace Velkarion::SDK
