// BuglyTool — the crash-report agent's start sequence.
#include "sdk/BuglyTool.h"

#include <cstdint>
#include <optional>

#include "base/BuildSettings.h"
#include "platform/java/Class.h"
#include "resources/ResMgr.h"
#include "util/Util.h"

namespace Velkarion::SDK {
namespace {

// Starts a Java crash-report agent through static calls on a class handle that each operation
// looks up anew from the build setting. InitBuglySDK joins two version texts into one default,
// passes it before init, then hands over the device id through SetUserId, which first asks the
// agent whether it is initialised.
java::Class agent() { return java::Class(KSFramework::BuildSettings::Get("CrashReportClass")); }

std::string text(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

BuglyTool& BuglyTool::Instance() {
    std::shared_ptr<BuglyTool>& instance = state().m_Instance;
    if (!instance) instance = std::make_shared<BuglyTool>();
    return *instance;
}

void BuglyTool::InitBuglySDK() {
    using KSFramework::ResMgr;
    const java::Class crash = agent();
    crash.callStatic("setDebugMode", false);
    const std::string& versionFile = state().VersionFileName;
    // With "1.2.0" in the app and "1.2.5" in use, the agent gets "1.2.0-1.2.5"; a line break at
    // the end of either file stays in the text.
    const std::string version =
        text(ResMgr::LoadInAppFileBytes(versionFile)) + "-" + text(ResMgr::LoadFileBytes(versionFile, true));
    const std::optional<std::string> none;
    crash.callStatic("setDefaults", none, version, none, std::int64_t{0});
    crash.callStatic("init", KSFramework::BuildSettings::Get("CrashReportAppId"));
    // Follows init because SetUserId silently drops the id while the agent reports itself
    // uninitialised.
    SetUserId(KSFramework::Util::GetUdid());
    crash.callStatic("enableExceptionHandler");
}

void BuglyTool::SetUserId(const std::string& uid) {
    const java::Class crash = agent();
    if (crash.callStatic<bool>("isInitialized")) crash.callStatic("setUserId", uid);
}

}  // namespace Velkarion::SDK
