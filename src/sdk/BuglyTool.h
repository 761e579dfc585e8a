// BuglyTool — configures and starts the crash-report service's agent, a Java
// class (build setting CrashReportClass) reached through Java interop.  The
// agent's application id is the build setting CrashReportAppId, which is
// never logged.  Main thread only.
#pragma once

#include <memory>
#include <string>

#include "base/World.h"

namespace Velkarion::SDK {

class BuglyTool {
public:
    // The crash-report start's state in the client world.
    struct State {
        // The game-files version file.
        std::string VersionFileName = "version.txt";
        std::shared_ptr<BuglyTool> m_Instance;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The world's one tool, made on first use.
    static BuglyTool& Instance();

    // Debug mode off; defaults: no channel, the version text (in-app
    // version.txt + "-" + the version.txt in use, neither trimmed), no user,
    // delay 0; init with the application id; the device's id as user id;
    // the exception handler on.  A missing version file or a Java failure
    // reaches the caller.
    void InitBuglySDK();
    // Hands `uid` to the agent when it reports itself initialised.
    void SetUserId(const std::string& uid);
};

}  // namespace Velkarion::SDK
