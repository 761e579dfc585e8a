// CustomerSupportTest — Support.CustomerSupport from Lua: each operation's
// one Java call on the facade InitSdk made, the error before that, and the
// service's answers reaching the scripts' callbacks (a function of no
// arguments, a function of one string).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/java/Instance.h"
#include "platform/java/SupportService.h"
#include "support/JavaBridgeFixture.h"

namespace {

using java::Value;
using KSFramework::InitSdk;

Value S(const char* text) { return Value::ofString(text); }

class CustomerSupportTest : public JavaBridgeFixture {
protected:
    void create() {
        sdkObject = engine.createObject(KSFramework::BuildSettings::Get("SdkObjectName"));
        sdkObject->addComponent<InitSdk>();
    }
    engine::SceneObject* sdkObject = nullptr;
};

TEST_F(CustomerSupportTest, EachOperationIsOneCallOnTheFacade) {
    create();
    struct Case {
        const char* script;
        const char* method;
        std::vector<Value> args;
    };
    const Case cases[] = {
        {"SetUserId('u1')", "setUserId", {S("u1")}},
        {"SetServerId('s9')", "setServerId", {S("s9")}},
        {"SetSDKLanguage('fr')", "setSDKLanguage", {S("fr")}},
        {"SetPushToken('tok', 2)", "setPushTokenAndPlatform", {S("tok"), Value::ofInt(2)}},
        {"QueryUnreadMessages('u1')", "setUnreadMessageFetchUid", {S("u1")}},
        {"ShowConversation('u1', 's9')", "showConversation", {S("u1"), S("s9")}},
    };
    for (const Case& c : cases) {
        java::Registry::clearCalls();
        run(std::string("Support.CustomerSupport.") + c.script);
        const auto made = calls(c.method);
        ASSERT_EQ(made.size(), 1u) << c.script;
        EXPECT_EQ(made[0].objectId, InitSdk::state().elvaObj.id()) << c.script;
        EXPECT_EQ(made[0].args, c.args) << c.script;
    }
    // The FAQ screens take their options from a script table.
    java::Registry::clearCalls();
    run("Support.CustomerSupport.ShowFAQs({ directConversation = '0' })");
    const auto puts = calls("put");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].args, (std::vector<Value>{S("directConversation"), S("0")}));
    EXPECT_EQ(calls("showFAQs").size(), 1u);
}

TEST_F(CustomerSupportTest, BeforeTheSdkObjectExistsAnOperationIsAnError) {
    const lua::Value error =
        run("local ok, e = pcall(Support.CustomerSupport.SetUserId, 'u1') return ok and '' or tostring(e)");
    EXPECT_NE(error.asString().find("InitSdk has not been created"), std::string::npos) << error.asString();
    EXPECT_TRUE(java::Registry::calls().empty());
}

TEST_F(CustomerSupportTest, TheServicesAnswersReachTheScriptsCallbacks) {
    run(R"(
        answers = {}
        Support.CustomerSupport.OnInitialized = function() answers[#answers + 1] = 'ready' end
        Support.CustomerSupport.OnMessageArrived = function(text) answers[#answers + 1] = text end
    )");
    create();
    frame();  // the facade's initialisation answer arrives by name
    engine.postMessage(sdkObject->name(), "OnAIHelpMessageArrived", "{\"unread\":3}");
    frame();
    run("Support.CustomerSupport.Init('key', 'domain', 'app')");  // initialising again answers again
    frame();
    EXPECT_EQ(run("return table.concat(answers, ' ')").asString(), "ready {\"unread\":3} ready");
    // Without callbacks an answer only fires the script events.
    run("Support.CustomerSupport.OnInitialized = nil Support.CustomerSupport.OnMessageArrived = nil");
    engine.postMessage(sdkObject->name(), "OnAIHelpMessageArrived", "{}");
    frame();
    EXPECT_EQ(run("return #answers").asInteger(), 3);
}

}  // namespace
