/*
 * Messages posted by object name, method name and one string argument wait in the engine until its
 * next step, which hands them to the components of the named object. The components here bind
 * names to member functions in their constructors and write down what arrives, so each test posts,
 * steps once and compares the record. Posting may happen on other threads, while stepping stays on
 * the test's own.
 */
#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine::Component;
using base::ConsoleCapture;
using engine::Engine;
using engine::SceneObject;
using base::Severity;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Answers the way a platform callback receiver does: one string argument.
class Receiver : public Component {
public:
    // Binding in the constructor lets the component answer as soon as it exists, before any step
    // has run.
    Receiver() {
        answer("OnLogin", &Receiver::onLogin);
        answer("OnPay", &Receiver::onPay);
    }

    std::vector<std::string> received;

private:
    // The prefix shows which method ran, and the thread test counts on "pay:" being four
    // characters long.
    void onLogin(const std::string& argument) { received.push_back("login:" + argument); }
    void onPay(const std::string& argument) { received.push_back("pay:" + argument); }
};

class LoginOnly : public Component {
public:
    LoginOnly() { answer("OnLogin", &LoginOnly::onLogin); }
    std::vector<std::string> received;

private:
    void onLogin(const std::string& argument) { received.push_back(argument); }
};

class Messages : public testing::Test {
protected:
    // Members initialise in declaration order, so the engine has to stay above the pointers
    // obtained from it.
    Engine engine;
    SceneObject* sdk = engine.createObject("SdkReceiver");
    Receiver* receiver = sdk->addComponent<Receiver>();
};

TEST_F(Messages, DeliveredInFrameProcessingToEveryComponentThatAnswers) {
    auto* second = sdk->addComponent<LoginOnly>();
    engine.postMessage("SdkReceiver", "OnLogin", "{\"uid\":1}");
    engine.postMessage("SdkReceiver", "OnPay", "ok");
    EXPECT_THAT(receiver->received, IsEmpty());
    engine.step(0.1);
    EXPECT_THAT(receiver->received, ElementsAre("login:{\"uid\":1}", "pay:ok"));
    EXPECT_THAT(second->received, ElementsAre("{\"uid\":1}"));
}

TEST_F(Messages, PostsFromOtherThreadsArriveInTheirOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                engine.postMessage("SdkReceiver", "OnPay", std::to_string(t) + ":" + std::to_string(i));
        });
    // Joining first puts all 1000 messages in place before the single step that must deliver them.
    for (auto& sender : senders) sender.join();
    engine.step(0.1);

    ASSERT_EQ(receiver->received.size(), static_cast<std::size_t>(kThreads * kEach));
    // Holds the index expected next from each sender; how the senders interleave is left open.
    std::vector<int> next(kThreads, 0);
    for (const auto& text : receiver->received) {
        // For "pay:2:17", substr(4) is "2:17" and stoi stops at the colon, giving 2; the colon
        // found at 5 makes the index start at 6, giving 17.
        const int thread = std::stoi(text.substr(4));
        const int index = std::stoi(text.substr(text.find(':', 4) + 1));
        EXPECT_EQ(index, next[thread]++) << text;
    }
}

TEST_F(Messages, AMissingObjectOrMethodIsLoggedAndNothingElseHappens) {
    ConsoleCapture console;
    SceneObject* hidden = engine.createObject("Hidden");
    hidden->addComponent<Receiver>();
    // Its receiver does answer OnLogin, so being inactive is what keeps the message away.
    hidden->setActive(false);

    engine.postMessage("Nobody", "OnLogin", "x");
    engine.postMessage("Hidden", "OnLogin", "x");
    engine.postMessage("SdkReceiver", "OnLogout", "x");
    // Posted last to show that three failed deliveries do not hold up the one after them.
    engine.postMessage("SdkReceiver", "OnLogin", "still works");
    engine.step(0.1);

    EXPECT_THAT(receiver->received, ElementsAre("login:still works"));
    EXPECT_THAT(hidden->getComponent<Receiver>()->received, IsEmpty());
    const auto warnings = console.messages();
    ASSERT_EQ(warnings.size(), 3u);
    for (const auto& warning : warnings) EXPECT_EQ(warning.severity, Severity::Warning);
    EXPECT_EQ(warnings[0].text, "Message \"OnLogin\" not delivered: no active scene object is named \"Nobody\"");
    EXPECT_EQ(warnings[1].text, "Message \"OnLogin\" not delivered: no active scene object is named \"Hidden\"");
    EXPECT_EQ(warnings[2].text, "Message \"OnLogout\" not delivered: no component of \"SdkReceiver\" answers it");
}

TEST_F(Messages, ComponentsSayWhatTheyAnswer) {
    EXPECT_TRUE(receiver->answers("OnLogin"));
    EXPECT_FALSE(receiver->answers("onlogin"));
}

}  // namespace
