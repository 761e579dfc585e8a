// JavaScenarioRunTest — a game run by the kshost program against a scripted
// Java side: an SDK answer delivered at a chosen frame reaches the script's
// event, the script's notification and queries appear in the Java call log
// with their Java types, and no credential shows in either output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each run works on a game directory that the fixture fills with copied files and a settings file.
// The scenario is saved beside them, the program is started with it, and its exit status and
// output come back to the test. Order in time is then judged by text positions in the output, and
// the Java calls are read from the log once the program has ended. The two constants are planted
// in the settings so that finding either of them later means a leak.
constexpr const char* kAppKey = "VELKARION_app_0123456789abcdef0123456789abcdef";
constexpr const char* kCrashAppId = "a1b2c3d4e5";

class JavaScenarioRun : public ::testing::Test {
protected:
    // Neither copy asks to overwrite, so std::filesystem throws if both trees hold the same file.
    // The two fixtures must stay disjoint for the second copy to succeed.
    void SetUp() override {
        fs::copy(KS_SAMPLE_GAME "/app", game.path() / "app", fs::copy_options::recursive);
        fs::copy(KS_FIXTURES "/sdkgame", game.path(), fs::copy_options::recursive);
        // The values are pasted into the JSON without escaping, so they must hold no quote or
        // backslash. The object name has to match the "object" of the delivery and the callback
        // registration expected in the log.
        game.write("settings.json", std::string(R"({"SupportAppKey": ")") + kAppKey +
                                        R"(", "SupportDomain": "support.invalid", "CrashReportAppId": ")" +
                                        kCrashAppId + R"(", "SdkObjectName": "GameSdk"})");
    }
    // A test may call this repeatedly, as both kinds of bad scenario do: java.json is written
    // again for each call, while the document directory is shared. Seven frames leave room for
    // output after a delivery at frame 5.
    testing_support::ProgramResult run(const std::string& scenario) {
        const fs::path file = game.write("java.json", scenario);
        return testing_support::runProgram(
            KS_KSHOST,
            {"run", game.path().string(), "--editor", "--frames", "7", "--fast", "--data", documents.path().string(),
             "--java", file.string(), "--java-log", log().string()},
            60);
    }
    fs::path log() const { return game.path() / "java-calls.log"; }

    testing_support::TempDir game;
    testing_support::TempDir documents;
};

TEST_F(JavaScenarioRun, ALoginAnswerAtFrameFiveReachesTheScriptAndTheNotificationIsLoggedWithItsTypes) {
    const auto result = run(R"({
        "answers": {"canAccessCamera": false},
        "deliveries": [{"frame": 5, "object": "GameSdk", "method": "JavaCallLua",
                        "text": "{\"luaFun\":\"OnLogin\",\"uid\":\"p-42\"}"}]})");
    ASSERT_EQ(result.status, 0) << result.out;

    // The answer must land between the two frame markers. Finding the login text is asserted first
    // because npos is the largest size_t and would satisfy the first comparison by itself.
    const std::size_t fifth = result.out.find("frame 5\n");
    const std::size_t login = result.out.find("login event for p-42");
    const std::size_t sixth = result.out.find("frame 6\n");
    ASSERT_NE(login, std::string::npos) << result.out;
    EXPECT_LT(fifth, login);
    EXPECT_LT(login, sixth);
    EXPECT_NE(result.out.find("camera false"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("[error]"), std::string::npos) << result.out;

    const std::string calls = testing_support::TempDir::read(log());
    EXPECT_NE(calls.find("static com.kshost.notify.NotificationManager.SetNotification(IJLjava/lang/String;"
                         "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/"
                         "String;IILjava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;Lcom/"
                         "kshost/notify/NotificationAction;)V [(int) 7, (long) 60000, (java.lang.String) \"Gift\", "
                         "(java.lang.String) \"Come back\", (java.lang.String) \"Daily\", (java.lang.String) \"\", "
                         "(java.lang.String) \"\", (int) 1, (java.lang.String) \"bell\", (int) 0, (int) 0, "
                         "(java.lang.String) \"big_icon\", (java.lang.String) \"small_icon\", (int) 16711680, "
                         "(java.lang.String) \"com.kshost.game\", (java.lang.String) \"default\", "
                         "(com.kshost.notify.NotificationAction) #"),
              std::string::npos)
        << calls;
    EXPECT_NE(calls.find("com.kshost.app.GameActivity.canAccessCamera()Z\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("registerInitializationCallback(Ljava/lang/String;)V [(java.lang.String) \"GameSdk\"]"),
              std::string::npos)
        << calls;
    for (const char* secret : {kAppKey, kCrashAppId}) {
        EXPECT_EQ(calls.find(secret), std::string::npos) << secret;
        EXPECT_EQ(result.out.find(secret), std::string::npos) << secret;
    }
}

TEST_F(JavaScenarioRun, ABadScenarioStopsTheRunWithAnErrorNamingTheFile) {
    // Frame 0 is refused although the key is present, and the message counts deliveries from 1.
    const auto result = run(R"({"deliveries": [{"frame": 0}]})");
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("java.json: delivery 1 needs a \"frame\""), std::string::npos) << result.out;

    // The misspelt method name must be reported, since ignoring it would leave the script without
    // its intended answer.
    const auto unknown = run(R"({"answers": {"canAccesCamera": false}})");
    EXPECT_EQ(unknown.status, 1) << unknown.out;
    EXPECT_NE(unknown.out.find("canAccesCamera"), std::string::npos) << unknown.out;
}

}  // namespace
