// BuglyToolTest — the crash-report start: the agent's calls in order, the
// version text from both copies of the version file, the user id only for
// an initialised agent, and the application id kept out of printed calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/KResourceModule.h"
#include "sdk/SdkController.h"
#include "support/JavaBridgeFixture.h"
#include "support/TempDir.h"

namespace {

using java::Value;
using Velkarion::SDK::BuglyTool;

// Puts version files into two temporary directories, starts the crash-report agent and reads the
// Java calls that java::Registry recorded. SetUp lets the base fixture prepare first, then points
// the engine at the two directories, and only then obtains the resource module. The tests start
// the agent through SdkController or call BuglyTool directly; either way the recorded calls are
// the evidence.
class BuglyToolTest : public JavaBridgeFixture {
protected:
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        engine.settings().platform = engine::Platform::MacPlayer;
        engine.settings().inAppDataDirectory = inApp.path().string();
        engine.settings().persistentDataDirectory = documents.path().string();
        KSFramework::KResourceModule::Instance(false);
    }
    static std::vector<std::string> agentCalls() {
        std::vector<std::string> names;
        // InitSdk may call other classes too, so only the calls to the configured crash-report
        // class are kept, in the order they were made.
        for (const java::Call& call : java::Registry::calls())
            if (call.className == KSFramework::BuildSettings::Get("CrashReportClass")) names.push_back(call.name);
        return names;
    }
    // The version text is the second argument of setDefaults; at() makes the test fail with an
    // exception if the call was never made.
    static Value versionPassed() { return calls("setDefaults").at(0).args.at(1); }

    testing_support::TempDir inApp;
    testing_support::TempDir documents;
};

TEST_F(BuglyToolTest, ConfiguresTheAgentInOrderWithBothVersionTexts) {
    inApp.write("version.txt", "1.0.0\n");
    documents.write("version.txt", "1.0.7\n");
    Velkarion::SDK::SdkController::InitSdk();

    // isInitialized stands between init and setUserId because the user id is sent only after the
    // agent has been asked whether it is ready.
    EXPECT_EQ(agentCalls(), (std::vector<std::string>{"setDebugMode", "setDefaults", "init", "isInitialized",
                                                      "setUserId", "enableExceptionHandler"}));
    EXPECT_EQ(calls("setDebugMode")[0].args, std::vector<Value>{Value::ofBoolean(false)});
    // The two texts are joined as read, line ends included: "1.0.0\n", a hyphen, then "1.0.7\n".
    EXPECT_EQ(calls("setDefaults")[0].args,
              (std::vector<Value>{Value::null(java::Type::String), Value::ofString("1.0.0\n-1.0.7\n"),
                                  Value::null(java::Type::String), Value::ofLong(0)}));
    const java::Call init = calls("init").at(0);
    EXPECT_EQ(init.args, std::vector<Value>{Value::ofString(kCrashAppId)});
    // The argument itself must carry the id, while the printed form of the same call must not show
    // it.
    EXPECT_EQ(init.toString().find(kCrashAppId), std::string::npos) << init.toString();
    EXPECT_EQ(calls("setUserId")[0].args,
              std::vector<Value>{Value::ofString(engine.settings().deviceUniqueIdentifier)});
    EXPECT_EQ(console.count(kCrashAppId), 0u);
}

TEST_F(BuglyToolTest, IdenticalCopiesGiveTheVersionTwiceJoinedByAHyphen) {
    inApp.write("version.txt", "2.3.1");
    BuglyTool::Instance().InitBuglySDK();  // no downloaded copy: the in-app one is found twice
    EXPECT_EQ(versionPassed(), Value::ofString("2.3.1-2.3.1"));
}

TEST_F(BuglyToolTest, WithoutAVersionFileTheStartFailsBeforeTheAgentIsInitialised) {
    EXPECT_ANY_THROW(BuglyTool::Instance().InitBuglySDK());
    // The version is needed before init, so a failure to read it must leave no init call behind.
    EXPECT_TRUE(calls("init").empty());
}

TEST_F(BuglyToolTest, SetUserIdReachesOnlyAnInitialisedAgent) {
    BuglyTool::Instance().SetUserId("u1");
    EXPECT_TRUE(calls("setUserId").empty());
    // From here on the recorded agent answers that it is initialised. The count of 1 below also
    // shows that the earlier id was dropped and not kept for later sending.
    java::Registry::setAnswer("isInitialized", Value::ofBoolean(true));
    BuglyTool::Instance().SetUserId("u1");
    EXPECT_EQ(calls("setUserId").size(), 1u);
    EXPECT_EQ(&BuglyTool::Instance(), BuglyTool::state().m_Instance.get());
}

}  // namespace
