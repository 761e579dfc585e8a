// CustomInputTest — the native text input: the plugin object's life through
// Show and Close, and the plugin's reports reaching the Lua callbacks
// without the typed text in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "platform/engine/SceneObject.h"
#include "support/JavaBridgeFixture.h"

namespace {

using java::Value;
using KSFramework::BuildSettings;
using KSFramework::CustomInput;

// Drives the text input from Lua and checks both directions of the bridge: calls going out to the
// Java class, read back from java::Registry, and JSON reports coming in as engine messages. The
// fixture puts the component on a scene object, show() opens the box with callbacks that append
// lines to the Lua string events, and report() posts messages and runs one frame. The tests then
// compare events, the recorded Java calls and the console. Callbacks are handed over by Show, so a
// test must call it before it reports anything that should reach them.
constexpr const char* kShow =
    "KSFramework.CustomInput.Show(%s, "
    "function(t) events = events .. 'input(' .. t .. ')\\n' end, "
    "function(...) events = events .. 'enter(' .. select('#', ...) .. ')\\n' end, "
    "function(h) events = events .. 'height(' .. type(h) .. ' ' .. h .. ')\\n' end)";

class CustomInputTest : public JavaBridgeFixture {
protected:
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        // Reports are addressed by object name, so the object carries the configured name and
        // report() posts to that same name.
        inputObject = engine.createObject(BuildSettings::Get("InputObjectName"));
        inputObject->addComponent<CustomInput>();
    }
    void show(const std::string& args) {
        std::string code = kShow;
        // Replaces the two characters of the placeholder with ready Lua source for the first two
        // arguments: "'hello', true" gives Show('hello', true, function(t) ... end, ...).
        code.replace(code.find("%s"), 2, args);
        run(code);
    }
    // The reports arrive together, in one frame.
    void report(const std::vector<std::string>& reports) {
        for (const std::string& json : reports) engine.postMessage(inputObject->name(), "OnCustomInputAction", json);
        frame();
    }
    // The vector type is spelled out so that the call goes to the overload above, which does the
    // posting and runs the frame.
    void report(const std::string& json) { report(std::vector<std::string>{json}); }
    std::size_t errors() const {
        std::size_t count = 0;
        for (const base::ConsoleMessage& message : console.messages()) count += message.severity == base::Severity::Error;
        return count;
    }
    // Renders each call on the text-input class as name, JNI signature and at most the first two
    // arguments, in the order made, so a whole exchange compares as one list. A call without
    // arguments gives just "close()V"; a third argument would not appear.
    static std::vector<std::string> pluginCalls() {
        std::vector<std::string> made;
        for (const java::Call& call : java::Registry::calls())
            if (call.className == BuildSettings::Get("TextInputClass"))
                made.push_back(call.name + call.signature + (call.args.empty() ? "" : " " + call.args[0].toString()) +
                               (call.args.size() > 1 ? " " + call.args[1].toString() : ""));
        return made;
    }
    engine::SceneObject* inputObject = nullptr;
};

// The second Show finds the box open, so it yields only setText and its false flag never reaches
// Java. The second Close adds no call at all.
TEST_F(CustomInputTest, ShowOpensOneBoxLaterShowsOnlySetTheTextAndCloseReleasesIt) {
    show("'hello', true");
    show("'again', false");
    run("KSFramework.CustomInput.Close()");
    run("KSFramework.CustomInput.Close()");
    EXPECT_EQ(pluginCalls(), (std::vector<std::string>{"<init>()V", "show(Ljava/lang/String;Z)V (java.lang.String) "
                                                                    "\"hello\" (boolean) true",
                                                       "setText(Ljava/lang/String;)V (java.lang.String) \"again\"",
                                                       "close()V"}));
    EXPECT_EQ(java::Registry::openHandles(BuildSettings::Get("TextInputClass")), 0u);

    show("'third', false");
    // The count spans the whole test: one show for 'hello' and one for 'third', while 'again' went
    // through setText.
    EXPECT_EQ(calls("show").size(), 2u) << "a closed box opens anew";
}

struct Report {
    const char* json;
    const char* events;  // what the callbacks saw
    const char* logged;  // the first log line's detail
};

// Adds the parameter to the fixture above, so the test body can use show(), report() and
// GetParam() together.
class CustomInputReportTest : public CustomInputTest, public ::testing::WithParamInterface<Report> {};

TEST_P(CustomInputReportTest, ReachesTheMatchingCallback) {
    show("'', false");
    // Drops what Show itself logged, so the count of one below covers the report alone.
    console.clear();
    report(GetParam().json);
    EXPECT_EQ(events(), GetParam().events);
    EXPECT_EQ(console.count(std::string("=================OnCustomInputAction   :  ") + GetParam().logged), 1u)
        << ::testing::PrintToString(console.messages().size());
}

// Codes 2, 1 and 0 each reach one callback; an unknown code, code 2 without data, data without a
// code and text that is not JSON reach none but are still logged. The unquoted number 842 arrives
// in Lua as a string and counts as 3 characters. The enter callback gets no arguments, hence
// enter(0).
INSTANTIATE_TEST_SUITE_P(
    Codes, CustomInputReportTest,
    ::testing::Values(Report{"{\"code\":2,\"data\":\"abc\"}", "input(abc)\n", "code 2, 3 characters of data"},
                      Report{"{\"code\":1,\"data\":842}", "height(string 842)\n", "code 1, 3 characters of data"},
                      Report{"{\"code\":0}", "enter(0)\n", "code 0, 0 characters of data"},
                      Report{"{\"code\":5,\"data\":\"x\"}", "", "code 5, 1 characters of data"},
                      Report{"{\"code\":2}", "", "code 2, 0 characters of data"},
                      Report{"{\"data\":\"abc\"}", "", "code none, 0 characters of data"},
                      Report{"not json", "", "code none, 0 characters of data"}));

TEST_F(CustomInputTest, TheLogShowsTheLengthOfTheTextNeverTheText) {
    show("'', false");
    // The word has 7 characters but 8 bytes in UTF-8, because the umlaut takes two, so the 7
    // expected below tells the two ways of counting apart.
    report("{\"code\":2,\"data\":\"h\u00fcnter2\"}");
    EXPECT_EQ(events(), "input(h\u00fcnter2)\n");
    EXPECT_EQ(console.count("h\u00fcnter2"), 0u);
    EXPECT_EQ(console.count("text input = 7 characters"), 1u) << "characters, not UTF-8 bytes";
    EXPECT_EQ(console.count("code 2, 7 characters of data"), 1u);
}

TEST_F(CustomInputTest, ReportsWithoutCallbacksAreSkippedAndShowNeedsTheComponent) {
    run("KSFramework.CustomInput.Show('x', false, nil, nil, nil)");
    report("{\"code\":0}");
    EXPECT_EQ(console.count("close or return for singleline"), 1u);

    engine.destroyImmediate(inputObject);
    // pcall turns the script error into text. If Show succeeded, the chunk would return an empty
    // string and the search for the message would fail.
    const lua::Value error =
        run("local ok, e = pcall(KSFramework.CustomInput.Show, 'x', false) return ok and '' or tostring(e)");
    EXPECT_NE(error.asString().find("no CustomInput component"), std::string::npos) << error.asString();
}

TEST_F(CustomInputTest, TheCallbacksEndWithTheirScriptGenerationAndTheNextGenerationsWork) {
    // Debug lines on: a stale callback would be discarded with one.
    KSFramework::Log::LogLevel() = KSFramework::LogLevel::Debug;
    show("'', false");
    KSFramework::LuaModule::ReCreate();
    // Sets events in the new environment, so the empty result below means that no callback wrote
    // to it.
    run("events = ''");
    console.clear();
    // One report for each of the three callbacks, so none of them can outlive the old environment
    // unnoticed.
    report({"{\"code\":2,\"data\":\"abc\"}", "{\"code\":1,\"data\":842}", "{\"code\":0}"});
    EXPECT_EQ(events(), "");
    EXPECT_EQ(console.count("discarded"), 0u) << "dropped with their generation, never called stale";
    EXPECT_EQ(console.count("disposed"), 0u);
    EXPECT_EQ(errors(), 0u);

    show("'', false");
    report("{\"code\":2,\"data\":\"abc\"}");
    // Ends the Debug setting made at the top. The checks before this line use EXPECT, not ASSERT,
    // so a failed one does not skip it.
    KSFramework::Log::LogLevel() = KSFramework::LogLevel::Info;
    EXPECT_EQ(events(), "input(abc)\n") << "a callback of the new generation";
}

// The input callback raises an error on the first of three reports in one frame; the other two
// must still be delivered, in the order posted.
TEST_F(CustomInputTest, AFailingCallbackIsLoggedWithItsTracebackAndTheOthersStillRun) {
    run("KSFramework.CustomInput.Show('', false, function() error('input rejected') end, "
        "function() events = events .. 'enter\\n' end, function(h) events = events .. 'height ' .. h .. '\\n' end)");
    report({"{\"code\":2,\"data\":\"abc\"}", "{\"code\":1,\"data\":842}", "{\"code\":0}"});
    EXPECT_EQ(events(), "height 842\nenter\n");
    const auto failures = console.matching("The text-input callback failed");
    // Stops the test here if nothing matched, because front() on an empty vector is undefined.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().severity, base::Severity::Error);
    EXPECT_NE(failures.front().text.find("input rejected"), std::string::npos) << failures.front().text;
    EXPECT_NE(failures.front().text.find("stack traceback"), std::string::npos) << failures.front().text;
    EXPECT_EQ(errors(), 1u);
}

}  // namespace
