#include "base/World.h"
#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/Registry.h"

#include <gtest/gtest.h>

using java::Class;
using java::JavaError;
using java::Registry;
using java::Value;

namespace {

// The defaulted comparison covers all three strings, which lets a test compare whole vectors of
// deliveries.
struct Delivery {
    std::string object, method, arg;
    bool operator==(const Delivery&) const = default;
};

// A Java activity that answers a login by calling back into the host, as the
// platform SDK does.
void defineActivity() {
    Registry::define("com.example.Activity")
        .staticMethod("doLogin", "(Ljava/lang/String;)V", [](const auto&, const auto& args) {
            // The argument is pasted in without quotes, so "{}" becomes a nested JSON object:
            // {"luaFun":"Login","in":{}}.
            Registry::sendMessage("SdkObject", "JavaCallLua", "{\"luaFun\":\"Login\",\"in\":" + args[0].asString() + "}");
            return Value();
        });
}

}  // namespace

using JavaMessenger = ::testing::Test;

TEST_F(JavaMessenger, CallbacksFromJavaReachTheInstalledMessenger) {
    std::vector<Delivery> delivered;
    Registry::setMessenger([&](const std::string& object, const std::string& method, const std::string& arg) {
        delivered.push_back({object, method, arg});
    });
    defineActivity();

    Class("com.example.Activity").callStatic("doLogin", "{}");

    EXPECT_EQ(delivered, (std::vector<Delivery>{{"SdkObject", "JavaCallLua", "{\"luaFun\":\"Login\",\"in\":{}}"}}));
}

// The error is raised inside the Java method's handler and has to reach the caller of callStatic
// with its kind unchanged.
TEST_F(JavaMessenger, ACallbackWithoutMessengerIsAnErrorOfTheJavaCall) {
    defineActivity();
    try {
        Class("com.example.Activity").callStatic("doLogin", "{}");
        FAIL() << "the callback was dropped silently";
    } catch (const JavaError& error) {
        EXPECT_EQ(error.kind(), JavaError::Kind::NoMessenger);
        EXPECT_STREQ(error.what(), "no host messenger installed for the Java call "
                                   "SdkObject.JavaCallLua(\"{\"luaFun\":\"Login\",\"in\":{}}\")");
    }
}

TEST_F(JavaMessenger, ResetUninstallsTheMessengerAndTheDeliveryMayReplaceIt) {
    int first = 0;
    int second = 0;
    Registry::setMessenger([&](const auto&, const auto&, const auto&) {
        ++first;
        Registry::setMessenger([&](const auto&, const auto&, const auto&) { ++second; });
    });
    Registry::sendMessage("A", "B", "");
    Registry::sendMessage("A", "B", "");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Another client's Java side has a messenger of its own, none yet.
    base::World other;
    base::WorldScope scope(other);
    EXPECT_THROW(Registry::sendMessage("A", "B", ""), JavaError);
}
