// TrackGameEventTest — an event report posted as JSON to the gate server (a
// real HTTP server on loopback) and the same event handed to the Java side.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/NetworkManager.h"
#include "platform/engine/SceneObject.h"
#include "resources/KResourceModule.h"
#include "support/FrameWait.h"
#include "support/JavaBridgeFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace {

using java::Value;
using KSFramework::InitSdk;

// Connects a loopback gate server, a config file in a temporary directory and the SDK bridge, so
// that one TrackGameEvent call can be followed both to the HTTP body and to the recorded Java
// call. The server fills bodies and contentTypes from its own thread, and the mutex guards them.
class TrackGameEventTest : public JavaBridgeFixture {
protected:
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        // The platform and both directories are set before the resource module is requested, so
        // the config file is looked for in the temporary directories.
        engine.settings().platform = engine::Platform::WindowsPlayer;
        engine.settings().inAppDataDirectory = inApp.path().string();
        engine.settings().persistentDataDirectory = documents.path().string();
        KSFramework::KResourceModule::Instance(false);
        gate.server().Post("/auth/reportevent", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a server thread while the test thread steps frames, so the
            // vectors are filled under the lock.
            std::lock_guard lock(mutex);
            bodies.push_back(request.body);
            contentTypes.push_back(request.get_header_value("Content-Type"));
            response.set_content("ok", "text/plain");
        });
        gate.start();
        engine.createObject("Boot")->addComponent<KSFramework::NetworkManager>();
        engine.createObject(KSFramework::BuildSettings::Get("SdkObjectName"))->addComponent<InitSdk>();
        // These two values come back in the report as app_version and pkg_version.
        InitSdk::state().LocalVersion = "3.1";
        InitSdk::state().PkgVersion = "1.0.2";
        java::Registry::clearCalls();
    }
    void TearDown() override {
        JavaBridgeFixture::TearDown();
    }
    // Takes the raw text of a JSON member, not a bare address: "Gate": "x" gives {"Develop":
    // {"Gate": "x"}}. Call it before the event is tracked, since that is when the address is
    // needed.
    void gateAt(const std::string& address) {
        inApp.write("config.json", R"({"Develop": {)" + address + "}}");
    }
    // Waits for the line logged once the post has ended. It appears after a failed post too, so
    // true does not mean that the gate received anything.
    bool reported() {
        return testing_support::runFramesUntil(engine, [this] { return console.count("Report Event: ") > 0; });
    }
    // Returns a copy made under the lock, so the caller can inspect it without holding the mutex.
    std::vector<std::string> received() {
        std::lock_guard lock(mutex);
        return bodies;
    }

    testing_support::TempDir inApp;
    testing_support::TempDir documents;
    testing_support::LoopbackHttpServer gate;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;
};

TEST_F(TrackGameEventTest, PostsTheReportToTheGateAndCallsTrackGameEvent) {
    gateAt(R"("Gate": ")" + gate.url("") + R"(")");
    run("KSFramework.InitSdk.TrackGameEvent('level_up', 'level', '5', 'p1', 's1')");

    // The Java call does not wait for the post.
    const auto tracked = calls("trackGameEvent");
    ASSERT_EQ(tracked.size(), 1u);
    // Java gets the event, key and value; the player and server ids travel only in the posted
    // report.
    EXPECT_EQ(tracked[0].args, (std::vector<Value>{Value::ofString("level_up"), Value::ofString("level"),
                                                    Value::ofString("5")}));
    ASSERT_TRUE(reported());
    // Compares the whole text, so the order of the members and the absence of spaces are fixed as
    // well as the values.
    EXPECT_EQ(received(), std::vector<std::string>{R"({"device_id":")" + engine.settings().deviceUniqueIdentifier +
                                                   R"(","app_version":"3.1","pkg_version":"1.0.2","player_id":"p1",)"
                                                   R"("server_id":"s1","event":"level_up","key":"level","value":"5"})"});
    // Searches within the header because a content type may carry parameters such as a charset.
    EXPECT_NE(contentTypes.at(0).find("application/json"), std::string::npos) << contentTypes.at(0);
    EXPECT_EQ(console.count("Report Event: level"), 1u);
}

TEST_F(TrackGameEventTest, ANilArgumentIsJsonNullAndAJavaNull) {
    gateAt(R"("Gate": ")" + gate.url("") + R"(")");
    // The nils stand in the middle of the argument list, and 's1' must still arrive as the server
    // id: a nil keeps its place and does not shift what follows.
    run("KSFramework.InitSdk.TrackGameEvent('login', 'first', nil, nil, 's1')");
    ASSERT_TRUE(reported());
    ASSERT_EQ(received().size(), 1u);
    const auto report = nlohmann::json::parse(received()[0]);
    EXPECT_TRUE(report["player_id"].is_null());
    EXPECT_TRUE(report["value"].is_null());
    EXPECT_EQ(report["server_id"], "s1");
    // The null keeps the Java type String, so the argument still fits the method's signature.
    EXPECT_EQ(calls("trackGameEvent").at(0).args,
              (std::vector<Value>{Value::ofString("login"), Value::ofString("first"), Value::null(java::Type::String)}));
}

TEST_F(TrackGameEventTest, WithoutAGateAddressTheBarePathIsTriedAndJavaStillHearsOfIt) {
    // The config is valid but has no "Gate" member, so no server address can be put in front of
    // the report's path.
    gateAt(R"("Hotupdate": "http://127.0.0.1:1")");
    run("KSFramework.InitSdk.TrackGameEvent('shop', 'open', '1', 'p1', 's1')");
    EXPECT_EQ(calls("trackGameEvent").size(), 1u);
    // The post cannot succeed here, yet its completion line must still be logged; the gate's empty
    // list then confirms that nothing arrived.
    ASSERT_TRUE(reported());
    EXPECT_EQ(console.count("Report Event: open"), 1u);
    EXPECT_TRUE(received().empty());
}

}  // namespace
