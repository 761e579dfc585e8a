// AndroidSdkPlatform — the activity handle and "doLogin".
#include "sdk/AndroidSdkPlatform.h"

#include "sdk/CurrentActivity.h"

namespace Velkarion::SDK {

AndroidSdkPlatform::AndroidSdkPlatform() : _androidJavaObject(CurrentActivity()) {}

void AndroidSdkPlatform::DoLogin(const std::string& jsonData) { _androidJavaObject.call("doLogin", jsonData); }

}  // namespace Velkarion::SDK
