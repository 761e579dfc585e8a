// InitSdkTest — the SDK bridge as scripts reach it: every activity and
// customer-support operation's Java call with its argument types, the
// creation step's order and credentials, the queries, the keyboard height
// and the customer-support callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/java/GameActivity.h"
#include "platform/java/Instance.h"
#include "platform/java/SupportService.h"
#include "platform/ui/Root.h"
#include "support/JavaBridgeFixture.h"

namespace {

using java::Value;
using KSFramework::InitSdk;

// Expected arguments are built as typed Java values, so the tables below state the Java type along
// with the value: S("3") is a string, while I(2) is an int.
Value S(const char* text) { return Value::ofString(text); }
Value I(std::int32_t number) { return Value::ofInt(number); }

// Creation is a separate step and not part of SetUp, because some tests must act before it: one
// registers its listeners first, and another checks what happens when it never took place.
class InitSdkTest : public JavaBridgeFixture {
protected:
    // Adding the component is enough to run the creation step: its Java calls are recorded before
    // any frame. Only the support service's answer needs a frame to arrive.
    void create() {
        sdkObject = engine.createObject(KSFramework::BuildSettings::Get("SdkObjectName"));
        sdkObject->addComponent<InitSdk>();
    }
    // The message a script call raises, under pcall.
    std::string scriptError(const std::string& call) {
        // Gives an empty string when the call succeeds, so a search for an error text then fails
        // as it should. tostring is there because a Lua error value need not be a string.
        const lua::Value result = run("local ok, e = pcall(function() " + call + " end) return ok and '' or tostring(e)");
        return result.asString();
    }
    engine::SceneObject* sdkObject = nullptr;
};

struct ActivityCall {
    const char* script;  // the call as a script writes it
    const char* method;  // the activity's Java method
    std::vector<Value> args;
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its script
    // text instead of dumping the struct's bytes.
    friend void PrintTo(const ActivityCall& call, std::ostream* out) { *out << call.script; }
};

class InitSdkActivityTest : public InitSdkTest, public ::testing::WithParamInterface<ActivityCall> {};

// Runs one script call on a created bridge and compares the single recorded Java call with the
// table: class, kind of member, name and arguments.
TEST_P(InitSdkActivityTest, MakesOneTypedCallOnTheActivityAfterItsBanner) {
    create();
    // Creation makes Java calls of its own. Without this the count below would include them and
    // could not be 1.
    java::Registry::clearCalls();
    run("KSFramework.InitSdk." + std::string(GetParam().script));

    const auto recorded = java::Registry::calls();
    ASSERT_EQ(recorded.size(), 1u) << ::testing::PrintToString(recorded);
    EXPECT_EQ(recorded[0].className, java::kGameActivityClass);
    EXPECT_EQ(recorded[0].member, java::Member::Method);
    EXPECT_EQ(recorded[0].name, GetParam().method);
    EXPECT_EQ(recorded[0].args, GetParam().args);
    // Takes the script text up to the first parenthesis: "ReportRoleLevel('12')" becomes
    // "ReportRoleLevel", so the banner looked for is "====ReportRoleLevel====".
    const std::string operation = std::string(GetParam().script).substr(0, std::string(GetParam().script).find('('));
    EXPECT_EQ(console.count("====" + operation + "===="), 1u);
}

// Method names are compared letter by letter: BindPlatform, UnbindPlatform and GetToken keep their
// capital, while the others start in lower case. Argument types matter too: in RequestSDKRcharge
// the level '3' stays a string and the final 2 is an int.
INSTANTIATE_TEST_SUITE_P(
    Operations, InitSdkActivityTest,
    ::testing::Values(
        ActivityCall{"AutoLogin()", "autoLogin", {}}, ActivityCall{"GusetLogin()", "gusetLogin", {}},
        ActivityCall{"RoVODLogin('google')", "roVODLogin", {S("google")}},
        ActivityCall{"StartSDKLoginView()", "startSDKLoginView", {}},
        ActivityCall{"ReportServerCode('s1', 'r2', 'Ann')", "reportServerCode", {S("s1"), S("r2"), S("Ann")}},
        ActivityCall{"ReportRoleLevel('12')", "reportRoleLevel", {S("12")}},
        ActivityCall{"ExitLogin()", "exitLogin", {}},
        ActivityCall{"RequestSDKUserProfile()", "requestSDKUserProfile", {}},
        ActivityCall{"RequestSDKRcharge('r', 'n', '3', 's', 'p', 'o', 'x', 2)",
                     "requestSDKRcharge",
                     {S("r"), S("n"), S("3"), S("s"), S("p"), S("o"), S("x"), I(2)}},
        ActivityCall{"GetSkuDetail(1, 'a,b')", "getSkuDetail", {I(1), S("a,b")}},
        ActivityCall{"RequestSDKGMChat()", "requestSDKGMChat", {}},
        ActivityCall{"OpenAppStore()", "openAppStore", {}},
        ActivityCall{"OpenBrowser('https://example.com')", "openBrowser", {S("https://example.com")}},
        ActivityCall{"SetLocalLanguage('en')", "setLocalLanguage", {S("en")}},
        ActivityCall{"RequestOpenGallery()", "requestOpenGallery", {}},
        ActivityCall{"RequestOpenCamera()", "requestOpenCamera", {}},
        ActivityCall{"RequestGM()", "requestGM", {}},
        ActivityCall{"RequestSDKFAQView()", "requestSDKFAQView", {}},
        ActivityCall{"BindPlatform('fb')", "BindPlatform", {S("fb")}},
        ActivityCall{"UnbindPlatform('fb')", "UnbindPlatform", {S("fb")}},
        ActivityCall{"GetToken()", "GetToken", {}},
        ActivityCall{"InitBuglyInfo('r9', '1.2')", "initBuglyInfo", {S("r9"), S("1.2")}},
        ActivityCall{"CustomCatchedException('boom')", "customCatchedException", {S("boom")}}));

TEST_F(InitSdkTest, TheAccessQueriesAnswerWhatJavaAnswersWithoutABanner) {
    create();
    // Creation may print banners of its own; after this, the "====" count at the end covers the
    // queries alone.
    console.clear();
    EXPECT_EQ(run("return KSFramework.InitSdk.CanAccessCamera()").asBoolean(), true);
    // Turns one answer to false, which shows that the query passes on what Java says and does not
    // return a fixed true.
    java::Registry::setAnswer("canAccessGallery", Value::ofBoolean(false));
    EXPECT_EQ(run("return KSFramework.InitSdk.CanAccessGallery()").asBoolean(), false);
    EXPECT_EQ(run("return KSFramework.InitSdk.CanAccessGM()").asBoolean(), true);
    EXPECT_EQ(run("return KSFramework.InitSdk.GetAndroidVersion()").asInteger(), 33);
    // The Android version is left out of this loop; the handle check on its class below covers
    // that query instead.
    for (const char* method : {"canAccessCamera", "canAccessGallery", "canAccessGM"})
        EXPECT_EQ(calls(method).size(), 1u) << method;
    EXPECT_EQ(console.count("===="), 0u);
    // Reading the version opens a handle on this class, which must be released again by the time
    // the query returns.
    EXPECT_EQ(java::Registry::openHandles("android.os.Build$VERSION"), 0u);
}

TEST_F(InitSdkTest, TheBannersOfTheReportsCarryTheirArgumentsButNotThePurchaseType) {
    create();
    run("KSFramework.InitSdk.ReportServerCode('s1', 'r2', 'Ann')");
    run("KSFramework.InitSdk.ReportRoleLevel('12')");
    // 77 occurs in no other argument, so finding it in the banner could only mean that the
    // purchase type was printed.
    run("KSFramework.InitSdk.RequestSDKRcharge('r', 'n', '3', 's', 'p', 'o', 'x', 77)");
    EXPECT_EQ(console.count("ReportServerCode====================  serverId  s1  roleId r2  roleName Ann"), 1u);
    EXPECT_EQ(console.count("ReportRoleLevel====================  level 12"), 1u);
    const auto charge = console.matching("RequestSDKRcharge====");
    ASSERT_EQ(charge.size(), 1u);
    EXPECT_NE(charge[0].text.find(" roleId : r roleName : n roleLevel : 3 serverId : s productId : p orderId : o expand : x"),
              std::string::npos)
        << charge[0].text;
    EXPECT_EQ(charge[0].text.find("77"), std::string::npos);
}

TEST_F(InitSdkTest, TheCreationStepInitialisesCustomerSupportInOrderAndMasksTheCredentials) {
    create();
    const auto recorded = java::Registry::calls();
    std::vector<std::string> names;
    for (const java::Call& call : recorded) names.push_back(call.name);
    // The full list fixes the order. Both callbacks are registered before init, so a receiver is
    // already known when the service reports that it is initialised.
    EXPECT_EQ(names, (std::vector<std::string>{"currentActivity", "<init>", "registerInitializationCallback",
                                               "registerMessageArrivedCallback", "init"}));
    const std::string receiver = KSFramework::BuildSettings::Get("SdkObjectName");
    // Both callbacks get the name of the SDK object, because Java's answers are delivered by
    // object name. A different name here would leave them without a receiver.
    EXPECT_EQ(recorded[2].args, std::vector<Value>{S(receiver.c_str())});
    EXPECT_EQ(recorded[3].args, std::vector<Value>{S(receiver.c_str())});
    EXPECT_EQ(recorded[4].args, (std::vector<Value>{S(kAppKey), S(kDomain), S(kAppId)}));

    // The recorded arguments hold the real credentials, as the comparison above shows, but the
    // call's printed form must replace them with ***, and the console must not contain them
    // either.
    const std::string printed = recorded[4].toString();
    for (const char* secret : {kAppKey, kDomain, kAppId}) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << printed;
        EXPECT_EQ(console.count(secret), 0u);
    }
    EXPECT_NE(printed.find("(java.lang.String) ***"), std::string::npos) << printed;
    EXPECT_EQ(InitSdk::state().Instance.get(), sdkObject->getComponent<InitSdk>());
    // This one entry is what the FAQ screens later hand to Java as their options map.
    EXPECT_EQ(*InitSdk::state().sdkParamConfig, (InitSdk::ParamConfig{{"directConversation", "1"}}));
}

// One customer-support operation and the facade call it must make. The options map is a flag and
// not an expected argument, because the map is a new Java object whose identity is not known in
// advance.
struct SupportCall {
    const char* script;
    const char* method;  // the facade's Java method
    std::vector<Value> args;  // before the options of the FAQ screens
    bool options;             // a HashMap of the FAQ options comes last
    friend void PrintTo(const SupportCall& call, std::ostream* out) { *out << call.script; }
};

class InitSdkSupportTest : public InitSdkTest, public ::testing::WithParamInterface<SupportCall> {};

TEST_P(InitSdkSupportTest, CallsTheFacade) {
    create();
    java::Registry::clearCalls();
    run("KSFramework.InitSdk." + std::string(GetParam().script));

    // Looks calls up by name, since an operation with options also records a "put" on its map and
    // a total count would not be 1.
    const auto made = calls(GetParam().method);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].className, KSFramework::BuildSettings::Get("SupportClass"));
    // The call must go to the facade object made in the creation step and not to a new one.
    EXPECT_EQ(made[0].objectId, InitSdk::state().elvaObj.id());
    std::vector<Value> args = made[0].args;
    // Takes the map off the end so the rest can be compared with the table.
    // AiHelpShowFAQSection('42') passes the text and the map, leaving {"42"}; AiHelpShowFAQs()
    // passes the map alone, leaving an empty list. The ASSERT comes first because back() on an
    // empty vector is undefined.
    if (GetParam().options) {
        ASSERT_FALSE(args.empty());
        const Value options = args.back();
        args.pop_back();
        ASSERT_EQ(options.type(), java::JavaType::object(java::kHashMapClass));
        const auto puts = calls("put");
        ASSERT_EQ(puts.size(), 1u);
        // Ties the recorded put to the map that was passed; an entry put into some other map would
        // not reach the FAQ screen.
        EXPECT_EQ(puts[0].objectId, options.asInstance()->id());
        EXPECT_EQ(puts[0].args, (std::vector<Value>{S("directConversation"), S("1")}));
    }
    EXPECT_EQ(args, GetParam().args);
}

// The script and Java names do not always match: GetUnreadMessageFetchUid calls the setter
// setUnreadMessageFetchUid.
INSTANTIATE_TEST_SUITE_P(
    Operations, InitSdkSupportTest,
    ::testing::Values(SupportCall{"AiHelpSetName('Game')", "setName", {S("Game")}, false},
                      SupportCall{"AiHelpSetUserName('Ann')", "setUserName", {S("Ann")}, false},
                      SupportCall{"AiHelpSetUserId('u1')", "setUserId", {S("u1")}, false},
                      SupportCall{"AiHelpSetServerId('s1')", "setServerId", {S("s1")}, false},
                      SupportCall{"AiHelpSetSDKLanguage('de')", "setSDKLanguage", {S("de")}, false},
                      SupportCall{"AiHelpShowElva('Ann', 'u1', 's1', '1')",
                                  "showElva",
                                  {S("Ann"), S("u1"), S("s1"), S("1")},
                                  false},
                      SupportCall{"AiHelpShowConversation('u1', 's1')", "showConversation", {S("u1"), S("s1")}, false},
                      SupportCall{"AiHelpShowFAQSection('42')", "showFAQSection", {S("42")}, true},
                      SupportCall{"AiHelpShowFAQs()", "showFAQs", {}, true},
                      SupportCall{"AiHelpShowSingleFAQ('7')", "showSingleFAQ", {S("7")}, true},
                      SupportCall{"GetUnreadMessageFetchUid('u1')", "setUnreadMessageFetchUid", {S("u1")}, false}));

TEST_F(InitSdkTest, OperationsBeforeTheCreationStepFailWithAnError) {
    // One activity operation, one query and one support call, so each route is checked. None may
    // reach Java before it raises the error.
    for (const char* call : {"KSFramework.InitSdk.AutoLogin()", "KSFramework.InitSdk.CanAccessCamera()",
                             "KSFramework.InitSdk.AiHelpShowFAQs()"})
        EXPECT_NE(scriptError(call).find("InitSdk has not been created"), std::string::npos) << call;
    EXPECT_TRUE(java::Registry::calls().empty());
}

TEST_F(InitSdkTest, TheCustomerSupportCallbacksFireTheirScriptEvents) {
    // Listeners go in before creation, because the initialised event fires in the first frame
    // afterwards and would otherwise not be recorded.
    recordEvents({"AIhelpInited", "GMOnMessage"});
    create();
    frame();  // the facade's initialisation callback arrives by name
    engine.postMessage(sdkObject->name(), "OnAIHelpMessageArrived", "{\"unread\":2}");
    frame();
    EXPECT_EQ(events(), "AIhelpInited(1)\nGMOnMessage({\"unread\":2})\n");
    EXPECT_EQ(console.count("=======OnAIHelpInitialized=================  1"), 1u);
    EXPECT_EQ(console.count("=======OnAIHelpMessageArrived=================  {\"unread\":2}"), 1u);
}

// One screen and the keyboard height expected for it. The covered part, screenHeight minus
// visibleHeight, is in pixels; the result is in UI root units, so it also depends on how the root
// scales from the design size.
struct Keyboard {
    int screenWidth;
    int screenHeight;
    int visibleHeight;  // the rectangle Java fills
    int expected;
    ui::ScreenMatchMode match = ui::ScreenMatchMode::MatchWidth;  // design 750 x 1334
};

class InitSdkKeyboardTest : public InitSdkTest, public ::testing::WithParamInterface<Keyboard> {};

// Runs without create(), so the keyboard height has to work before the creation step, unlike the
// operations that raise an error there.
TEST_P(InitSdkKeyboardTest, IsTheCoveredScreenInUiRootUnits) {
    const Keyboard& k = GetParam();
    engine.settings().screenWidth = k.screenWidth;
    engine.settings().screenHeight = k.screenHeight;
    // The fixture's SetUp defined the Java side for 750 x 1334, so the activity is defined again
    // with this case's screen size before the visible height is set.
    java::defineGameActivity({KSFramework::BuildSettings::Get("PlayerClass"),
                              KSFramework::BuildSettings::Get("PlayerFieldName")},
                             k.screenWidth, k.screenHeight);
    java::Registry::setAnswer("height", I(k.visibleHeight));
    ui::Root::setContentScaleFactor(750, 1334, k.match);

    EXPECT_EQ(run("return KSFramework.InitSdk.GetKeyboardHeight()").asInteger(), k.expected);
    EXPECT_EQ(calls("getWindowVisibleDisplayFrame").size(), 1u);
    // Each query must release the rectangle and the player class it opened; a caller that asks
    // repeatedly would otherwise pile up handles.
    EXPECT_EQ(java::Registry::openHandles("android.graphics.Rect"), 0u);
    EXPECT_EQ(java::Registry::openHandles(KSFramework::BuildSettings::Get("PlayerClass")), 0u);
    // The log line shows the visible height as Java gave it in pixels, not the converted result.
    EXPECT_EQ(console.count("======================== Rct height " + std::to_string(k.visibleHeight)), 1u);
}

// On 1500 x 2668 the scale is 1500 / 750 = 2, so the 2668 - 1868 = 800 covered pixels are 400
// units. With MatchWidthOrHeight the smaller scale counts: 2000 x 2668 gives 2.67 and 2, so 800 /
// 2 = 400, while 750 x 2668 gives 1 and 2, so 800 / 1 = 800. At 749 pixels wide the result is
// about 400.5 and 400 is expected. A screen height of zero must give 0 and not a division by zero.
INSTANTIATE_TEST_SUITE_P(Screens, InitSdkKeyboardTest,
                         ::testing::Values(Keyboard{750, 1334, 934, 400},   // root 1334 units high
                                           Keyboard{749, 1334, 934, 400},   // root 1335.78: the fraction is dropped
                                           Keyboard{750, 1334, 1334, 0},    // no keyboard
                                           Keyboard{1500, 2668, 1868, 400},  // a denser screen, same root
                                           Keyboard{750, 0, 0, 0},          // no screen height
                                           // root 1334: the height scales less
                                           Keyboard{2000, 2668, 1868, 400, ui::ScreenMatchMode::MatchWidthOrHeight},
                                           // root 2668: the width scales less
                                           Keyboard{750, 2668, 1868, 800, ui::ScreenMatchMode::MatchWidthOrHeight},
                                           Keyboard{750, 2668, 1868, 400, ui::ScreenMatchMode::MatchHeight}));

}  // namespace
