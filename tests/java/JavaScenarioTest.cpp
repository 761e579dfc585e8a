// JavaScenarioTest — the scripted Java side: answers typed from JSON and
// programmed by method name, deliveries sent in their frame, and a clear
// error for every malformed entry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/java/Class.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaScenario.h"
#include "platform/java/Registry.h"

namespace {

using java::JavaScenario;
using java::Registry;
using java::Value;

using JavaScenarioTest = ::testing::Test;

// The JSON value decides the Java type: an integer that fits 32 bits becomes an int, a larger one
// a long. 5000000000 is above 2147483647, so "big" is a long. The expected list is sorted by name
// with capitals first, not in file order.
TEST_F(JavaScenarioTest, AnswersTakeTheirJavaTypeFromTheJson) {
    const JavaScenario scenario = JavaScenario::parse(
        R"({"answers": {"canAccessCamera": false, "GetImgId": 7, "big": 5000000000, "name": "x"}})", "test.json");
    EXPECT_EQ(scenario.answers(), (std::vector<std::pair<std::string, Value>>{
                                      {"GetImgId", Value::ofInt(7)},
                                      {"big", Value::ofLong(5000000000)},
                                      {"canAccessCamera", Value::ofBoolean(false)},
                                      {"name", Value::ofString("x")}}));
}

TEST_F(JavaScenarioTest, AppliedAnswersAreWhatTheMethodsReturn) {
    int calls = 0;
    // The handler asks for its answer on each call, so an answer applied later takes effect
    // without defining the method again. Until then the fallback 1 is returned.
    Registry::define("test.Api").staticMethod("level", "()I", [&calls](const auto&, const auto&) {
        ++calls;
        return Registry::answerOr("level", Value::ofInt(1));
    });
    java::Class api("test.Api");
    EXPECT_EQ(api.callStatic<int>("level"), 1);
    // The method has to be defined before this point, because applyAnswers checks the names and
    // types against the registry.
    JavaScenario::parse(R"({"answers": {"level": 9}})", "test.json").applyAnswers();
    EXPECT_EQ(api.callStatic<int>("level"), 9);
    // Both calls ran the handler: an applied answer is fetched by the method body and does not
    // replace it.
    EXPECT_EQ(calls, 2);
}

// Three answers that cannot work: "levle" matches no defined method, "ping" exists but returns
// void and so has nothing to answer, and "level" returns an int but is given a String. The first
// two count as a missing member, the last as a wrong type.
TEST_F(JavaScenarioTest, AnAnswerNoMethodCanGiveIsRefused) {
    Registry::define("test.Api").staticMethod("level", "()I", &java::recordOnly).staticMethod("ping", "()V", &java::recordOnly);
    for (const char* file : {R"({"answers": {"levle": 9}})", R"({"answers": {"ping": 1}})"}) {
        try {
            JavaScenario::parse(file, "test.json").applyAnswers();
            ADD_FAILURE() << "accepted " << file;
        } catch (const java::JavaError& e) {
            EXPECT_EQ(e.kind(), java::JavaError::Kind::NoMember) << e.what();
        }
    }
    try {
        JavaScenario::parse(R"({"answers": {"level": "high"}})", "test.json").applyAnswers();
        ADD_FAILURE() << "a String answer for an int method";
    } catch (const java::JavaError& e) {
        EXPECT_EQ(e.kind(), java::JavaError::Kind::WrongType) << e.what();
    }
}

TEST_F(JavaScenarioTest, DeliveriesGoOutInTheirFrameInFileOrder) {
    std::vector<std::string> sent;
    // The number in front is the size before the push, so the first message gets 0 and the
    // expected strings also pin the order of sending.
    Registry::setMessenger([&sent](const std::string& object, const std::string& method, const std::string& arg) {
        sent.push_back(std::to_string(sent.size()) + ":" + object + "." + method + "(" + arg + ")");
    });
    const JavaScenario scenario = JavaScenario::parse(R"({"deliveries": [
        {"frame": 5, "object": "Sdk", "method": "JavaCallLua", "text": "{\"luaFun\":\"OnLogin\"}"},
        {"frame": 2, "object": "Notify", "method": "SetToken", "text": "t"},
        {"frame": 5, "object": "Input", "method": "OnCustomInputAction", "text": ""}]})",
                                                      "test.json");
    // Frames 1, 3, 4 and 6 send nothing. Frame 2 sends the Notify entry although it stands second
    // in the file, and frame 5 sends its two entries in file order, Sdk before Input.
    for (std::uint64_t frame = 1; frame <= 6; ++frame) scenario.deliver(frame);
    EXPECT_EQ(sent, (std::vector<std::string>{"0:Notify.SetToken(t)", "1:Sdk.JavaCallLua({\"luaFun\":\"OnLogin\"})",
                                              "2:Input.OnCustomInputAction()"}));
}

// One malformed scenario and a piece of the error text it must cause. PrintTo makes GoogleTest
// show the JSON when a case fails, instead of the bytes of two pointers.
struct BadFile {
    const char* json;
    const char* message;  // part of the error
    friend void PrintTo(const BadFile& file, std::ostream* out) { *out << file.json; }
};

class JavaScenarioBadFileTest : public ::testing::Test, public ::testing::WithParamInterface<BadFile> {};

// Parse works on the JSON text it is given; the second argument is just the name that has to
// appear in the error, so no such file needs to exist.
TEST_P(JavaScenarioBadFileTest, IsAnErrorNamingTheFileAndTheEntry) {
    try {
        JavaScenario::parse(GetParam().json, "game/java.json");
        ADD_FAILURE() << "accepted " << GetParam().json;
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("game/java.json"), std::string::npos) << text;
        EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
    }
}

// The number 18446744073709551615 is the largest unsigned 64-bit value, above the Java long
// maximum of 9223372036854775807. Frame 0 is refused, so the first usable frame is 1, and messages
// number the deliveries from 1 as well. An empty "text" is allowed, as the delivery test above
// shows, but leaving it out is an error, while "object" may not even be empty. When adding a case,
// keep to one defect per entry, or the message found may belong to another one.
INSTANTIATE_TEST_SUITE_P(
    Files, JavaScenarioBadFileTest,
    ::testing::Values(BadFile{"{", "not valid JSON"}, BadFile{"[]", "must hold a JSON object"},
                      BadFile{R"({"answer": {}})", "unknown member \"answer\""},
                      BadFile{R"({"answers": []})", "\"answers\" must be an object"},
                      BadFile{R"({"answers": {"a": 1.5}})", "the answer of \"a\""},
                      BadFile{R"({"answers": {"a": null}})", "the answer of \"a\""},
                      BadFile{R"({"answers": {"a": 18446744073709551615}})", "beyond a Java long"},
                      BadFile{R"({"deliveries": {}})", "\"deliveries\" must be an array"},
                      BadFile{R"({"deliveries": [{"frame": 0, "object": "a", "method": "m", "text": ""}]})",
                              "delivery 1 needs a \"frame\""},
                      BadFile{R"({"deliveries": [{"frame": 1.5, "object": "a", "method": "m", "text": ""}]})",
                              "delivery 1 needs a \"frame\""},
                      BadFile{R"({"deliveries": [{"frame": 1, "object": "", "method": "m", "text": ""}]})",
                              "\"object\" must not be empty"},
                      BadFile{R"({"deliveries": [{"frame": 1, "object": "a", "method": "m"}]})",
                              "needs the string \"text\""},
                      BadFile{R"({"deliveries": [{"frame": 1, "object": "a", "method": "m", "text": "", "at": 2}]})",
                              "unknown member \"at\""}));

// Unlike parse, load takes a path and reads the file; a missing one throws instead of giving an
// empty scenario.
TEST_F(JavaScenarioTest, AMissingFileIsAnError) {
    EXPECT_THROW(JavaScenario::load("/nonexistent/java.json"), std::runtime_error);
}

}  // namespace
