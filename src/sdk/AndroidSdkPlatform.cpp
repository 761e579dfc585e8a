// AndroidSdkPlatform — the activity handle and "doLogin".
#include "sdk/AndroidSdkPlatform.h"

#include "sdk/CurrentActivity.h"

namespace Velkarion::SDK {

AndroidSdkPlatform::AndroidSdkPlatform() : _activity(CurrentActivity()) {}

void AndroidSdkPlatform::DoLogin(const std::string& jsonData) { _activity.call("doLogin", jsonData); }

}  // namespace Velkarion::SDK
