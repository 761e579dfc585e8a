// PlatformBase — a platform variant of the SDK bridge: routes named SDK
// requests carrying JSON text to the platform's SDK.  The base class does
// nothing with them; AndroidSdkPlatform hands them to the Java activity.
#pragma once

#include <string>

namespace Velkarion::SDK {

class PlatformBase {
public:
    virtual ~PlatformBase() = default;

    // "DoLogin" and "BuglyId" both reach DoLogin(jsonData); any other name
    // writes "找不到方法 " + the name to the engine's error log and is dropped.
    void CallSDK(const std::string& funcName, const std::string& jsonData);
    virtual void DoLogin(const std::string& jsonData);
};

}  // namespace Velkarion::SDK
