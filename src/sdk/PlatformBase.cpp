// PlatformBase — request routing by name.
#include "sdk/PlatformBase.h"

#include "base/Console.h"

namespace Velkarion::SDK {

// Both accepted names end in the virtual DoLogin, so a variant changes the handling by overriding
// that alone; names are matched exactly, including case.
void PlatformBase::CallSDK(const std::string& funcName, const std::string& jsonData) {
    if (funcName == "DoLogin" || funcName == "BuglyId") {
        DoLogin(jsonData);
        return;
    }
    base::Console::error("找不到方法 " + funcName);
}

void PlatformBase::DoLogin(const std::string&) {}

}  // namespace Velkarion::SDK
