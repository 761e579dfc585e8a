// NotifyMgrTest — local notifications as scripts schedule them and as the
// plugin answers: the Java argument lists with their types, the colour
// encoding, the seconds forms, and the actions and tokens routed back to
// script events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/java/Instance.h"
#include "platform/java/NotificationPlugin.h"
#include "support/JavaBridgeFixture.h"

namespace {

using java::Value;
using KSFramework::BuildSettings;
using KSFramework::LocalNotification;
using KSFramework::NotifyMgr;

Value S(const char* text) { return Value::ofString(text); }
Value I(std::int32_t number) { return Value::ofInt(number); }
Value J(std::int64_t number) { return Value::ofLong(number); }

// Red sits in bits 16 to 23 of the encoded colour, with green and blue in the two bytes below it.
constexpr std::int32_t kRed = 255 * 65536;

class NotifyMgrTest : public JavaBridgeFixture {
protected:
    // The base fixture has to run first because it provides the engine. The calls are cleared
    // last, so anything the component calls while starting does not count in a test.
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        notifyObject = engine.createObject(BuildSettings::Get("NotifyObjectName"));
        notifyObject->addComponent<NotifyMgr>();
        frame();  // starts the component
        java::Registry::clearCalls();
    }
    static std::string manager() { return BuildSettings::Get("NotificationManagerClass"); }
    static std::string appId() { return engine::Engine::current().settings().applicationIdentifier; }
    // The action object's setter calls, in order, as "setter=value".
    static std::vector<std::string> actionSetters(const Value& action) {
        std::vector<std::string> setters;
        // Matching the object id and the member kind leaves out constructors, static calls and
        // other action objects. at(0) throws if a matched method was called without an argument.
        for (const java::Call& call : java::Registry::calls())
            if (call.objectId == action.asInstance()->id() && call.member == java::Member::Method)
                setters.push_back(call.name + "=" + call.args.at(0).toString());
        return setters;
    }
    engine::SceneObject* notifyObject = nullptr;
};

TEST_F(NotifyMgrTest, SendNotifySchedulesSetNotificationWithItsSeventeenTypedArguments) {
    run("KSFramework.NotifyMgr.Instance:SendNotify(7, 60000, 'Title', 'Body', 'Sub', Engine.Color(1, 0, 0, 1), "
        "'big', 'min', 'bell', 'reward')");

    const auto scheduled = calls("SetNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].className, manager());
    EXPECT_TRUE(scheduled[0].isStatic());
    std::vector<Value> args = scheduled[0].args;
    ASSERT_EQ(args.size(), 17u);
    // The last argument is a Java object, which cannot be written down as an expected value. It is
    // taken off and checked through its setter calls, and the other sixteen are compared directly.
    const Value action = args.back();
    args.pop_back();
    // The script passes only ten values, and the rest are defaults filled in on the way. 'reward'
    // does not appear in this list; it travels as the identifier of the action.
    EXPECT_EQ(args, (std::vector<Value>{I(7), J(60000), S("Title"), S("Body"), S("Sub"), S(""), S(""), I(1), S("bell"),
                                        I(0), I(0), S("big"), S("min"), I(kRed), S(appId().c_str()), S("default")}));
    ASSERT_EQ(action.type(), java::JavaType::object(BuildSettings::Get("NotificationActionClass")));
    const std::string receiver = "(java.lang.String) \"" + notifyObject->name() + "\"";
    // The object name and handler name form the return address: the plugin answers by posting
    // OnAction to that scene object. The title is an empty string while the icon is a null string,
    // and the two must stay distinct.
    EXPECT_EQ(actionSetters(action),
              (std::vector<std::string>{"setIdentifier=(java.lang.String) \"reward\"", "setTitle=(java.lang.String) \"\"",
                                        "setIcon=(java.lang.String) null", "setForeground=(boolean) true",
                                        "setGameObject=" + receiver, "setHandlerMethod=(java.lang.String) \"OnAction\""}));
    EXPECT_EQ(console.count("SendNotify  delay 60000  info reward"), 1u);
}

TEST_F(NotifyMgrTest, TheRepeatingFormPassesEighteenArgumentsAndWholeSeconds) {
    const std::int32_t id = LocalNotification::SendRepeatingNotification(
        5, LocalNotification::Duration(1.9), LocalNotification::Duration(3.5), "T", "M", "S", "img",
        engine::Color32(0, 0, 255), false, true, true, "big", "bell", "news", nullptr);
    EXPECT_EQ(id, 5);

    const auto scheduled = calls("SetRepeatingNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    // Fractions of a second are dropped before the conversion: 1.9 s becomes 1000 ms and 3.5 s
    // becomes 3000 ms. The interval is the extra eighth argument compared with the single form.
    // The missing action still goes over as a null of the action class, so that the Java signature
    // can be matched.
    EXPECT_EQ(scheduled[0].args,
              (std::vector<Value>{I(5), J(1000), S("T"), S("M"), S("S"), S("img"), S(""), J(3000), I(0), S("bell"),
                                  I(1), I(1), S("big"), S("notify_icon_small"), I(255), S(appId().c_str()), S("news"),
                                  Value::null(java::JavaType::object(BuildSettings::Get("NotificationActionClass")))}));
}

TEST_F(NotifyMgrTest, TheSecondsFormsPickARandomIdAndRefuseMillisecondsBeyondThirtyTwoBits) {
    const std::int32_t id = LocalNotification::SendNotification(5, "T", "M", "S", "", engine::Color32(), true, false,
                                                                false, "big", "min", "bell", "default", nullptr);
    EXPECT_GE(id, 0);
    const auto scheduled = calls("SetNotification");
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].args[0], I(id));
    // The plain number is in seconds, so 5 reaches Java as 5000 ms.
    EXPECT_EQ(scheduled[0].args[1], J(5000));

    // The largest int is 2147483647, so 2147483 seconds still fit as milliseconds. One more gives
    // 2147484000, which is over the limit.
    const std::int32_t tooLong = std::numeric_limits<std::int32_t>::max() / 1000 + 1;
    EXPECT_THROW(LocalNotification::SendNotification(tooLong, "T", "M", "S", "", engine::Color32(), true, false, false,
                                                     "big", "min", "bell", "default", nullptr),
                 std::out_of_range);
    // The delay is valid here, so the exception can only come from the repeat interval.
    EXPECT_THROW(LocalNotification::SendRepeatingNotification(LocalNotification::Duration(1),
                                                              LocalNotification::Duration(tooLong), "T", "M", "S", "",
                                                              engine::Color32(), true, false, false, "big", "bell",
                                                              "default", nullptr),
                 std::out_of_range);
    // The single call is the one from the start of the test: both refusals happen before anything
    // reaches Java.
    EXPECT_EQ(calls("SetNotification").size(), 1u);
    EXPECT_TRUE(calls("SetRepeatingNotification").empty());
}

struct Colour {
    engine::Color color;
    std::int32_t encoded;
};

class ToIntTest : public ::testing::TestWithParam<Colour> {};

TEST_P(ToIntTest, EncodesEightBitChannelsWithoutAlpha) {
    EXPECT_EQ(LocalNotification::ToInt(GetParam().color), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ToIntTest,
    ::testing::Values(Colour{{1, 0, 0, 1}, kRed}, Colour{{1, 0, 0, 0}, kRed},
                      Colour{{0.5f, 0.25f, 1, 1}, 127 * 65536 + 63 * 256 + 255},  // truncated, not rounded
                      Colour{{2, -1, 0.5f, 1}, kRed + 127},                      // clamped to 0..1
                      Colour{{std::nanf(""), 0, 1, 1}, 255}));                   // NaN counts as 0

TEST(ToInt, OfEightBitChannels) {
    // The channels are already bytes and are only shifted into place: 65536 + 512 + 3 = 66051. The
    // alpha of 4 is dropped.
    EXPECT_EQ(LocalNotification::ToInt(engine::Color32(1, 2, 3, 4)), 65536 + 2 * 256 + 3);
}

TEST_F(NotifyMgrTest, StopGetImgIdStartCallAndChannelsMakeTheirOneCall) {
    // The answer has to be registered before the script runs, because GetImgId hands its result
    // back during the call.
    java::Registry::setAnswer("GetImgId", I(12));
    // ids is left global so that a later script can read it; m is local to this one.
    run("local m = KSFramework.NotifyMgr.Instance; m:StopNotify(7); ids = m:GetImgId('gift'); m:StartCall()");
    LocalNotification::ClearNotifications();
    LocalNotification::CreateChannel("news", "News", "Daily news", engine::Color32(0, 255, 0), true, "bell",
                                     LocalNotification::Importance::High, false, {0, 250, 250});

    std::vector<std::string> made;
    for (const java::Call& call : java::Registry::calls()) made.push_back(call.toString());
    const std::string prefix = "static " + manager() + ".";
    // Comparing the full text checks the JNI signature, the argument values and the order of the
    // calls together. In CreateChannel, High arrives as 4, the two booleans as 1 and 0, and green
    // as 255 * 256 = 65280.
    EXPECT_EQ(made, (std::vector<std::string>{
                        prefix + "CancelPendingNotification(I)V [(int) 7]",
                        prefix + "GetImgId(Ljava/lang/String;)I [(java.lang.String) \"gift\"]",
                        prefix + "CallLuaFun()V",
                        prefix + "ClearShowingNotifications()V",
                        prefix +
                            "CreateChannel(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/"
                            "String;III[JLjava/lang/String;)V [(java.lang.String) \"news\", (java.lang.String) "
                            "\"News\", (java.lang.String) \"Daily news\", (int) 4, (java.lang.String) \"bell\", (int) "
                            "1, (int) 65280, (int) 0, (long[]) {0, 250, 250}, (java.lang.String) \"" +
                            appId() + "\"]"}));
    // This shows that the plugin's answer made it back into the script and not only into the log.
    EXPECT_EQ(run("return ids").asInteger(), 12);
    EXPECT_EQ(console.count("==============================StopNotify"), 1u);
    EXPECT_EQ(console.count("==============================GetImgId gift  12"), 1u);
    EXPECT_EQ(console.count("==============================StartCall"), 1u);
}

TEST_F(NotifyMgrTest, AnActedOnNotificationRaisesClickNotifyWithItsInfo) {
    // The script handler has to be in place before the notification is acted on; without one the
    // event would only produce a warning.
    recordEvents({"ClickNotify"});
    run("KSFramework.NotifyMgr.Instance:SendNotify(3, 1000, 'T', 'B', 'S', Engine.Color(0, 0, 1), 'b', 'm', 's', "
        "'daily-gift')");
    // The plugin looks up the scheduled notification by id and posts its answer, which the next
    // frame delivers to OnAction.
    java::actOnNotification(manager(), 3);
    frame();
    EXPECT_EQ(events(), "ClickNotify(daily-gift)\n");
    EXPECT_EQ(console.count("==============================OnAction  daily-gift"), 1u);
    // Id 4 was never scheduled, so there is no action to run.
    EXPECT_THROW(java::actOnNotification(manager(), 4), std::out_of_range);
}

// No handler is recorded here, so the message reaches the component but finds no script function.
// That must end in one warning and not in an error.
TEST_F(NotifyMgrTest, WithoutAScriptFunctionOnlyTheMissingEventWarningAppears) {
    engine.postMessage(notifyObject->name(), "OnAction", "gift");
    frame();
    EXPECT_EQ(console.count("XLuaEvent.CallEvent not found: ClickNotify"), 1u);
}

TEST_F(NotifyMgrTest, SetTokenRaisesItsEventWithoutLoggingTheToken) {
    recordEvents({"SetToken"});
    engine.postMessage(notifyObject->name(), "SetToken", "push-token-5f2c");
    frame();
    EXPECT_EQ(events(), "SetToken(push-token-5f2c)\n");
    EXPECT_EQ(console.count("==============================SetToken"), 1u);
    // The token must reach the script event but not the console, so this count has to stay at zero
    // while the marker line above appears once.
    EXPECT_EQ(console.count("push-token-5f2c"), 0u);
}

}  // namespace
