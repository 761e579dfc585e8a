// SdkModelTest — the generic channel from Java: JavaCallLua firing the event
// its "luaFun" names, malformed texts as error lines that cost no other
// delivery, and CallSDK's routing to the activity's "doLogin".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/java/GameActivity.h"
#include "sdk/IosSdkPlatform.h"
#include "support/JavaBridgeFixture.h"

namespace {

using java::Value;
using KSFramework::SdkModel;

// Holds one object with the SdkModel component and drives it from both ends: deliver() plays Java
// sending a text by object name, while CallSDK goes the other way, from the host to the activity.
class SdkModelTest : public JavaBridgeFixture {
protected:
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        sdkObject = engine.createObject(KSFramework::BuildSettings::Get("SdkObjectName"));
        sdkObject->addComponent<SdkModel>();
        // Lets the tests below read an empty call list as proof that a request made no Java call.
        java::Registry::clearCalls();
    }
    // Only queues the text; the event fires, or the error is logged, in the next frame().
    void deliver(const std::string& text) { engine.postMessage(sdkObject->name(), "JavaCallLua", text); }
    std::size_t errors() const {
        std::size_t count = 0;
        for (const auto& message : console.messages()) count += message.severity == base::Severity::Error;
        return count;
    }
    engine::SceneObject* sdkObject = nullptr;
};

TEST_F(SdkModelTest, JavaCallLuaFiresTheNamedEventWithTheWholeText) {
    recordEvents({"OnLogin"});
    const std::string text = R"({"luaFun":"OnLogin","uid":"42"})";
    deliver(text);
    frame();
    // The listener gets the text unchanged, "luaFun" included, and not just the remaining members.
    EXPECT_EQ(events(), "OnLogin(" + text + ")\n");
    EXPECT_EQ(console.count("==============JavaCallLua==============" + text), 1u);
}

TEST_F(SdkModelTest, WithoutLuaFunOneErrorLineEndsWithTheText) {
    recordEvents({"OnLogin"});
    deliver(R"({"uid":"42"})");
    frame();
    EXPECT_EQ(events(), "");
    const auto lines = console.matching("========luaFun id not found ===============");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].severity, base::Severity::Error);
    // The error line carries the offending text at its end, so the sender's mistake can be read
    // from the log.
    EXPECT_TRUE(lines[0].text.ends_with(R"({"uid":"42"})")) << lines[0].text;
    EXPECT_EQ(errors(), 1u);
}

TEST_F(SdkModelTest, TextThatIsNoJsonObjectIsAnErrorLineAndTheFramesOtherDeliveriesArrive) {
    recordEvents({"OnPay"});
    // The last is nested deeper than any JSON the host reads.
    for (const std::string& bad : {std::string("{not json"), std::string("[1, 2]"), std::string(),
                                   std::string(100000, '[') + std::string(100000, ']')})
        deliver(bad);
    // Queued last in the same frame, so it arrives only if none of the four failures before it
    // ends the delivery loop.
    deliver(R"({"luaFun":"OnPay"})");
    frame();
    EXPECT_EQ(events(), "OnPay({\"luaFun\":\"OnPay\"})\n");
    EXPECT_EQ(console.count("JavaCallLua: the text from the Java side is not a JSON object"), 4u);
    EXPECT_EQ(console.count("nests arrays and objects deeper than"), 1u);
    // Four bad texts give four errors: the remark about nesting does not add a fifth.
    EXPECT_EQ(errors(), 4u);
}

TEST_F(SdkModelTest, CallSdkWithBuglyIdOrDoLoginMakesTheSameDoLoginCall) {
    const std::string json = R"({"type":"guest"})";
    run(R"(KSFramework.SdkModel.CallSDK('BuglyId', '{"type":"guest"}'))");
    run(R"(KSFramework.SdkModel.CallSDK('DoLogin', '{"type":"guest"}'))");
    const auto logins = calls("doLogin");
    ASSERT_EQ(logins.size(), 2u);
    for (const java::Call& call : logins) {
        EXPECT_EQ(call.className, java::kGameActivityClass);
        EXPECT_EQ(call.args, std::vector<Value>{Value::ofString(json)});
    }
    // Equal ids show that both names reach the same activity object.
    EXPECT_EQ(logins[0].objectId, logins[1].objectId);
}

TEST_F(SdkModelTest, AnUnknownNameOrEmptyDataLogsOneErrorAndCallsNothing) {
    // The data is not empty here, so the unknown name is the sole cause of the error.
    SdkModel::CallSDK("OpenShop", "{}");
    EXPECT_EQ(console.count("找不到方法 OpenShop"), 1u);
    SdkModel::CallSDK("DoLogin", "");
    // A Lua nil must be treated like the empty string and not raise a script error. Together with
    // the two calls above, that makes three errors.
    run("KSFramework.SdkModel.CallSDK('DoLogin', nil)");
    EXPECT_EQ(console.count("输入的参数是空"), 2u) << "empty data and no data alike";
    EXPECT_EQ(errors(), 3u);
    EXPECT_TRUE(java::Registry::calls().empty());
}

TEST_F(SdkModelTest, WithoutAPlatformVariantOrOnIosRequestsEndQuietly) {
    // With no platform variant set, a request must return without touching Java or logging an
    // error. The iOS variant below must behave the same way.
    SdkModel::state()._platformBase = nullptr;
    SdkModel::CallSDK("DoLogin", "{}");
    SdkModel::state()._platformBase = std::make_shared<Velkarion::SDK::IosSdkPlatform>();
    SdkModel::CallSDK("BuglyId", "{}");
    EXPECT_TRUE(java::Registry::calls().empty());
    EXPECT_EQ(errors(), 0u);
}

// Script writes land in the static state, where host code reads them: IsReLogin in _isRelogin and
// LoginInfo in _loginInfo. Instance is not nil because SetUp has added the component.
TEST_F(SdkModelTest, IsReLoginAndLoginInfoAreStoresForScripts) {
    run("KSFramework.SdkModel.IsReLogin = true; KSFramework.SdkModel.LoginInfo = 'token-info'");
    EXPECT_TRUE(SdkModel::state()._isRelogin);
    EXPECT_EQ(SdkModel::state()._loginInfo, "token-info");
    EXPECT_EQ(run("return KSFramework.SdkModel.Instance == nil").asBoolean(), false);
}

}  // namespace
