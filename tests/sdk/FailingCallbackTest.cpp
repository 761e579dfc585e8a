// FailingCallbackTest — a script callback that fails next to one that works,
// for every kind the host calls back later: HTTP answers, SDK events, the
// customer-support answers and notification events.  The failure is one
// error report naming the callback, with the script's traceback; the
// working callback still runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "net/NetworkManager.h"
#include "platform/engine/SceneObject.h"
#include "support/FrameWait.h"
#include "support/JavaBridgeFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using KSFramework::BuildSettings;

// Puts the network manager, the SDK objects and the notification manager into one engine, next to
// a loopback server that answers /ok, so one test body can fire callbacks of every kind it lists.
// errors() counts over the whole captured console, so the console has to be cleared before the
// part that is measured.
class FailingCallbackTest : public JavaBridgeFixture {
protected:
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        web.server().Post("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
        web.start();
        engine.createObject("Boot")->addComponent<KSFramework::NetworkManager>();
        sdkObject = engine.createObject(BuildSettings::Get("SdkObjectName"));
        sdkObject->addComponent<KSFramework::InitSdk>();
        sdkObject->addComponent<KSFramework::SdkModel>();
        notifyObject = engine.createObject(BuildSettings::Get("NotifyObjectName"));
        notifyObject->addComponent<KSFramework::NotifyMgr>();
        frame();  // the components start; the support service's first answer arrives
        run("url = '" + web.url("/ok") + "'");
        // `broken` fails; `fine` records the last argument it was given.
        run("worked = {} "
            "function broken() error('boom') end "
            "function fine(...) local args = {...} worked[#worked + 1] = args[#args] end");
        // Drops whatever set-up and the start-up frame logged, so errors() starts from zero.
        console.clear();
    }
    // Addresses the object by name, as a call from Java does. The message is only queued here; it
    // is delivered in a later frame.
    void post(engine::SceneObject* object, const char* method, const std::string& argument) {
        engine.postMessage(object->name(), method, argument);
    }
    std::size_t errors() const {
        std::size_t count = 0;
        // The comparison adds 1 for an error and 0 for anything else.
        for (const base::ConsoleMessage& message : console.messages())
            count += message.severity == base::Severity::Error;
        return count;
    }

    engine::SceneObject* sdkObject = nullptr;
    engine::SceneObject* notifyObject = nullptr;
    testing_support::LoopbackHttpServer web;
};

TEST_F(FailingCallbackTest, AFailingCallbackIsReportedAndTheWorkingOneRuns) {
    const struct Case {
        const char* kind;
        // Registers `broken` and `fine` where the host will call them.
        const char* arm;
        // Makes the host call both.
        std::function<void()> fire;
        // Text the error report must contain. It includes the event's name where the kind has one.
        const char* report;
        // The last argument `fine` receives: the answer's body, the whole message text or the
        // token, depending on the kind.
        const char* worked;
    } cases[] = {
        {"HTTP answers", "",
         [this] {
             // These are two separate requests, so their answers may arrive in different frames.
             // The wait below therefore asks for both results and not for an order.
             run("local m = KSFramework.NetworkManager.Instance "
                   "m:PostJson(url, '{}', broken) m:PostJson(url, '{}', fine)");
         },
         "The HTTP callback failed: ", "ok"},
        {"SDK events",
         "KSFramework.XLuaEvent.AddEvent('Broken', broken) KSFramework.XLuaEvent.AddEvent('Fine', fine)",
         [this] {
             // The event is chosen by "luaFun", and the listener gets the whole text, which is why
             // the expected value is the full JSON.
             post(sdkObject, "JavaCallLua", R"({"luaFun":"Broken"})");
             post(sdkObject, "JavaCallLua", R"({"luaFun":"Fine"})");
         },
         "The SDK event Broken failed: ", R"({"luaFun":"Fine"})"},
        {"customer-support answers",
         "KSFramework.XLuaEvent.AddEvent('GMOnMessage', broken) Support.CustomerSupport.OnMessageArrived = fine",
         [this] { post(sdkObject, "OnAIHelpMessageArrived", R"({"unread":1})"); },
         "The SDK event GMOnMessage failed: ", R"({"unread":1})"},
        {"notification events",
         "KSFramework.XLuaEvent.AddEvent('ClickNotify', broken) KSFramework.XLuaEvent.AddEvent('SetToken', fine)",
         [this] {
             post(notifyObject, "OnAction", "gift");
             post(notifyObject, "SetToken", "token-7");
         },
         "The notification event ClickNotify failed: ", "token-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // `fine` appends to this global table, so a new one makes #worked count this case alone.
        // Listeners of earlier cases stay registered, but the later cases fire other event names.
        run("worked = {}");
        run(c.arm);
        console.clear();
        c.fire();
        // Waits for both outcomes together. If the failure stopped the working callback, #worked
        // would stay 0 and the wait would run out after its ten seconds.
        ASSERT_TRUE(testing_support::runFramesUntil(engine, [&] {
            return run("return #worked").asInteger() == 1 && errors() == 1;
        }));
        // One more frame gives a repeated report time to appear; the last errors() check would
        // then read 2 instead of 1.
        frame();
        EXPECT_EQ(run("return worked[1]").asString(), c.worked);
        const auto reports = console.matching(c.report);
        // Has to be an ASSERT, because the checks below index reports[0].
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].severity, base::Severity::Error);
        EXPECT_NE(reports[0].text.find("boom"), std::string::npos) << reports[0].text;
        // This is the heading Lua puts on a traceback, so finding it shows that the stack was
        // captured and not just the message.
        EXPECT_NE(reports[0].text.find("stack traceback"), std::string::npos) << reports[0].text;
        EXPECT_EQ(errors(), 1u);
    }
}

}  // namespace
