// XLuaEventTest — one function per event name, firing by name, the warning
// for unregistered names, and the events and enumeration from Lua.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "platform/lua/Error.h"
#include "util/Util.h"

namespace {

using KSFramework::XLuaEvent;
using ::testing::ElementsAre;

// Registers Lua functions under event names, fires them through XLuaEvent or through Util's
// AdIdReceived hook, and checks what arrived. Functions made by recorder append one string per
// firing to the global list that calls() reads back. Firing a name without a function leaves a
// console warning, which notFoundWarnings counts. Registrations belong to the script generation,
// so ReCreate ends them.
class XLuaEventTest : public ScriptFixture {
protected:
    // A Lua function that appends `tag` and its arguments to the global list "calls".
    static lua::Function recorder(const std::string& tag) {
        // The list is kept if it exists, so several recorders share it in firing order. Tag
        // "second" with the arguments "info" and 7 gives "second info 7". table.concat takes only
        // strings and numbers, so a nil or boolean argument would raise an error, and the tag must
        // not hold a single quote.
        return eval("calls = calls or {} return function(...) calls[#calls + 1] = table.concat({'" + tag +
                    "', ...}, ' ') end")
            .asFunction();
    }
    std::size_t notFoundWarnings(const std::string& name) const {
        std::size_t count = 0;
        // The text picks the messages and the comparison adds 1 for each warning among them; the
        // same text at another severity is not counted.
        for (const base::ConsoleMessage& message : console.matching("XLuaEvent.CallEvent not found: " + name))
            count += message.severity == base::Severity::Warning;
        return count;
    }
};

TEST_F(XLuaEventTest, ASecondRegistrationReplacesTheFirst) {
    XLuaEvent::AddEvent("ClickNotify", recorder("first"));
    XLuaEvent::AddEvent("ClickNotify", recorder("second"));
    XLuaEvent::CallEvent("ClickNotify", {lua::Value("info"), lua::Value(7)});
    EXPECT_THAT(calls(), ElementsAre("second info 7"));
}

TEST_F(XLuaEventTest, AnUnregisteredNameWarnsOnceAndCallsNothing) {
    XLuaEvent::AddEvent("SetToken", recorder("token"));
    XLuaEvent::DelEvent("SetToken");
    // Deleting a name that was never registered must pass without an error.
    XLuaEvent::DelEvent("NeverRegistered");
    XLuaEvent::CallEvent("SetToken", {lua::Value("abc")});
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(notFoundWarnings("SetToken"), 1u);
}

TEST_F(XLuaEventTest, AfterClearEveryEventWarns) {
    XLuaEvent::AddEvent("AIhelpInited", recorder("a"));
    XLuaEvent::AddEvent("GMOnMessage", recorder("b"));
    XLuaEvent::Clear();
    XLuaEvent::CallEvent("AIhelpInited", {});
    XLuaEvent::CallEvent("GMOnMessage", {});
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(notFoundWarnings("AIhelpInited"), 1u);
    EXPECT_EQ(notFoundWarnings("GMOnMessage"), 1u);
}

TEST_F(XLuaEventTest, ANilCallbackIsRefused) {
    // A default-made function is the nil one. It is refused before anything is stored, which the
    // warning from the firing below confirms.
    EXPECT_THROW(XLuaEvent::AddEvent("SetToken", lua::Function()), std::invalid_argument);
    XLuaEvent::CallEvent("SetToken", {});
    EXPECT_EQ(notFoundWarnings("SetToken"), 1u) << "nothing was registered";
}

TEST_F(XLuaEventTest, AnErrorInTheCallbackReachesTheFiringCode) {
    XLuaEvent::AddEvent("SetToken", eval("return function() error('callback failed') end").asFunction());
    // CallEvent lets the script's error through to its caller. The advertising identifier hook,
    // tested further down, has to behave differently.
    EXPECT_THROW(XLuaEvent::CallEvent("SetToken", {}), lua::Error);
}

TEST_F(XLuaEventTest, TheAdvertisingIdentifierAnswerFiresItsEvent) {
    XLuaEvent::AddEvent("SetAdVertisingID", recorder("ad"));
    ASSERT_TRUE(KSFramework::Util::state().AdIdReceived);
    KSFramework::Util::state().AdIdReceived("6a1f");
    EXPECT_THAT(calls(), ElementsAre("ad 6a1f"));
}

TEST_F(XLuaEventTest, AFailingAdvertisingIdentifierHandlerEndsThereWithItsTraceback) {
    XLuaEvent::AddEvent("SetAdVertisingID", eval("return function(id) error('cannot store ' .. id) end").asFunction());
    ASSERT_TRUE(KSFramework::Util::state().AdIdReceived);
    // With no script call around it, nobody could handle the exception, so the hook must catch it
    // and log it.
    EXPECT_NO_THROW(KSFramework::Util::state().AdIdReceived("6a1f")) << "the answer comes outside any script call";
    const auto failures = console.matching("The script event SetAdVertisingID failed: ");
    // The message and its traceback belong in one console entry; the checks below read both from
    // it.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().severity, base::Severity::Error);
    EXPECT_NE(failures.front().text.find("cannot store 6a1f"), std::string::npos) << failures.front().text;
    EXPECT_NE(failures.front().text.find("stack traceback"), std::string::npos) << failures.front().text;

    // Takes the place of the failing handler, and shows that the failure left the event usable.
    XLuaEvent::AddEvent("SetAdVertisingID", recorder("ad"));
    KSFramework::Util::state().AdIdReceived("7b2e");
    EXPECT_THAT(calls(), ElementsAre("ad 7b2e")) << "the next answer is handled";
}

TEST_F(XLuaEventTest, TheEventsEndWithTheirScriptGeneration) {
    XLuaEvent::AddEvent("SetToken", recorder("token"));
    KSFramework::LuaModule::ReCreate();
    // The name must be unknown by now. If the registration had survived, this would call into an
    // environment that no longer exists.
    XLuaEvent::CallEvent("SetToken", {lua::Value("abc")});
    EXPECT_EQ(notFoundWarnings("SetToken"), 1u) << "the old generation's function went with it";
}

TEST_F(XLuaEventTest, TheGlueFromLua) {
    try {
        EXPECT_TRUE(module().CallScript("glue/events").asBoolean());
    } catch (const lua::Error& error) {
        FAIL() << error.what();
    }
    // The script has already returned, so this shows that a function registered from Lua stays
    // registered after the call that added it.
    XLuaEvent::CallEvent("SetToken", {lua::Value("from host")});
    XLuaEvent::CallEvent("Gone", {});
    const lua::Table received = eval("return received").asTable();
    // Two entries are expected, one fired by the script itself and one by the host; both begin
    // with "second", the function registered last.
    ASSERT_EQ(received.length(), 2u);
    EXPECT_EQ(received.get(1).asString(), "second from Lua");
    EXPECT_EQ(received.get(2).asString(), "second from host");
    EXPECT_EQ(notFoundWarnings("Gone"), 1u);
}

}  // namespace
