// CallPrintTest — the printed form of recorded calls: credentials masked
// while the record keeps them, one line whatever a string holds, and every
// call seen by the listener as it is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/Registry.h"

namespace {

using java::Registry;
using java::Value;

using CallPrintTest = ::testing::Test;

TEST_F(CallPrintTest, MaskedMembersPrintTheirStringsAsStarsButKeepThemInTheRecord) {
    // maskArguments takes a member's name, not a signature, and must follow the declaration: an
    // undeclared name throws, as the end of this test shows.
    Registry::define("test.Service")
        .staticMethod("init", "(Ljava/lang/String;I)V", &java::recordOnly)
        .staticMethod("init", "(Ljava/lang/String;)V", &java::recordOnly)
        .maskArguments("init")
        .staticMethod("name", "(Ljava/lang/String;)V", &java::recordOnly);
    java::Class service("test.Service");
    service.callStatic("init", std::string("secret-key"), 3);
    // The cast gives the null a string type, from which the overload can be chosen.
    service.callStatic("init", static_cast<const char*>(nullptr));
    service.callStatic("name", std::string("shown"));

    const auto calls = Registry::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].args[0], Value::ofString("secret-key"));
    EXPECT_EQ(calls[0].toString(), "static test.Service.init(Ljava/lang/String;I)V [(java.lang.String) ***, (int) 3]");
    // A null prints as null even under the mask, and the int in the call before stays readable.
    EXPECT_EQ(calls[1].toString(), "static test.Service.init(Ljava/lang/String;)V [(java.lang.String) null]");
    EXPECT_EQ(calls[2].toString(), "static test.Service.name(Ljava/lang/String;)V [(java.lang.String) \"shown\"]");
    EXPECT_THROW(Registry::define("test.Service").maskArguments("absent"), java::JavaError);
}

TEST_F(CallPrintTest, StringsPrintOnOneLineWithTheirSpecialCharactersEscaped) {
    // Quote, backslash and newline get a backslash escape, while the tab becomes \x09. The
    // expected text is a raw literal, so its backslashes are real characters.
    EXPECT_EQ(Value::ofString("a\"b\\c\nd\te").toString(), R"((java.lang.String) "a\"b\\c\nd\x09e")");
    EXPECT_EQ(Value::ofString("名字").toString(), "(java.lang.String) \"名字\"");
}

TEST_F(CallPrintTest, TheListenerSeesEveryCallAsItIsRecorded) {
    std::vector<std::string> seen;
    Registry::setCallListener([&seen](const java::Call& call) { seen.push_back(call.name); });
    Registry::define("test.Api").staticMethod("outer", "()V", [](const auto&, const auto&) {
        java::Class("test.Api").callStatic("inner");
        return Value();
    });
    Registry::define("test.Api").staticMethod("inner", "()V", &java::recordOnly);
    java::Class("test.Api").callStatic("outer");
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
}

}  // namespace
