// NetworkDispatchTest — the network manager against the game server on
// loopback: the per-frame dispatch into "Net/Network" (events before
// messages, a missing "OnSocket", an unbound module, failing callbacks),
// Close, the component's life, and the script-facing members driven from
// Lua through the glue.
#include "net/NetworkManager.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameServer.h"
#include "NetTestSupport.h"
#include "WireFormat.h"
#include "base/Console.h"
#include "boot/ScriptApi.h"
#include "net/SocketClient.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "platform/lua/Value.h"
#include "resources/KResourceModule.h"
#include "script/LuaModule.h"
#include "support/TempDir.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;
using base::Bytes;
using gameserver::GameServer;
using gameserver::Record;
using gameserver::WireFormat;
using nettest::kWait;
using nettest::waitUntil;

// Puts a real manager, a loopback server and a Lua environment in one process. What the server
// sends piles up in the manager's static queues without any frame running, and reaches Lua only
// when frame() steps the engine. A test can therefore wait with queued() for a known backlog and
// then see what a single frame does with it. The recording scripts append to global Lua lists,
// which received() and strings() read back. Socket and queues are shared by the whole process, so
// SetUp empties the queues and TearDown closes the socket and empties them again.
constexpr const char* kCloseLine = "=================Close  socket  =================";

// A running editor engine whose working directory is a fresh game directory
// (the editor reads scripts straight from Product/Lua/), a fresh Lua
// environment with the script-facing classes, a network manager on a scene
// object and the console recorded.
class NetworkDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(game.path());
        engine.settings().platform = engine::Platform::MacEditor;
        LuaModule::state().ScriptClasses = &ScriptApi::RegisterAll;
        LuaModule::Instance();
        manager = engine.createObject("Network")->addComponent<NetworkManager>();
        console.clear();
    }

    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    // Looked up on each call, not kept, because ReCreate replaces the environment in the middle of
    // a test.
    static lua::Env& env() { return *LuaModule::Instance().luaEnv(); }
    // One step of a thirtieth of a second. Tests call it explicitly, so between two calls the
    // queues only fill and nothing is delivered.
    void frame() { engine.step(1.0 / 30.0); }

    // Makes tests/fixtures/net/<fixture> the game's "Net/Network" (the loader
    // looks scripts up by their lower-cased path).
    void useModule(const std::string& fixture) {
        // Has to run before the module is first imported, which ConnectServer does. A second call
        // overwrites the script of the first.
        game.write("Product/Lua/net/network.lua",
                   testing_support::TempDir::read(std::filesystem::path(KS_FIXTURES) / "net" / fixture));
    }

    // Connects the manager and waits, without running a frame, until the
    // connection's Connected event is queued.
    void connect() {
        // Taken before connecting, so that the wait below asks for one more connection than there
        // was and not for a fixed total.
        const std::size_t before = server.connectionCount();
        manager->ConnectServer("127.0.0.1", server.port());
        ASSERT_TRUE(server.WaitForConnections(before + 1, kWait));
        // The server can see the connection before the client side has noted it, so both ends are
        // waited for.
        ASSERT_TRUE(waitUntil([this] { return manager->IsConnected(); }));
        ASSERT_TRUE(queued(1, 0));
    }

    // Waits, without running a frame, until at least that many events and
    // messages are queued.
    static bool queued(std::size_t events, std::size_t messages) {
        return waitUntil([&] {
            return NetworkManager::queues().mConnEvents.Count() >= events && NetworkManager::queues().mEvents.Count() >= messages;
        });
    }

    // Runs frames until `done` holds, for at most the bounded wait.
    bool framesUntil(const std::function<bool()>& done) {
        // A frame runs before each check, so at least one frame passes even if `done` already
        // held.
        return waitUntil([&] {
            frame();
            return done();
        });
    }

    // The global list the recording modules append to.
    static std::vector<std::string> received() { return strings("received"); }

    // Reads a global Lua list of strings. A global that was not set gives an empty list, so a test
    // may ask before the module has loaded.
    static std::vector<std::string> strings(const std::string& global) {
        std::vector<std::string> texts;
        const lua::Value list = env().globals().get(global);
        if (list.isNil()) return texts;
        const lua::Table table = list.asTable();
        // Lua lists start at 1, so the index runs from 1 up to and including the length.
        for (std::size_t i = 1; i <= table.length(); ++i)
            texts.push_back(table.get(static_cast<lua_Integer>(i)).asString());
        return texts;
    }

    // Declared first and so destroyed last, after the server, the console capture and the game
    // directory.
    engine::Engine engine;
    testing_support::TempDir game;
    std::filesystem::path previousDirectory;
    base::ConsoleCapture console;
    GameServer server{{}};
    // The component belongs to its scene object, and nothing here deletes it. After
    // destroyImmediate the pointer must not be used any more.
    NetworkManager* manager = nullptr;
};

using Texts = std::vector<std::string>;

// ---- Dispatch -----------------------------------------------------------------

TEST_F(NetworkDispatchTest, AFrameDeliversAllItsEventsBeforeItsMessagesInArrivalOrder) {
    useModule("network_recorder.lua");
    manager->ConnectServer("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitForConnections(1, kWait));
    server.Send(WireFormat::ServerFrame(5, {{1, "a", {0x01, 0x02}}, {2, "b", {}}}));
    server.CloseConnection();
    // Connected, both messages and the Disconnected of the close all wait
    // for the same frame.
    ASSERT_TRUE(queued(2, 2));

    frame();
    EXPECT_EQ(received(), (Texts{"connect", "disconnect", "socket 5 a 1 [0102]", "socket 5 b 2 []"}));
    EXPECT_TRUE(NetworkManager::queues().mConnEvents.IsEmpty());
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
    frame();
    EXPECT_EQ(received().size(), 4u) << "each item is delivered once";
}

TEST_F(NetworkDispatchTest, ATableWithoutOnSocketDropsMessagesAndStillGetsEvents) {
    useModule("network_without_onsocket.lua");
    connect();
    server.Send(WireFormat::ServerFrame(1, {{1, "a", {1}}, {2, "b", {2}}}));
    ASSERT_TRUE(queued(1, 2));

    frame();
    EXPECT_EQ(received(), Texts{"connect"});
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty()) << "messages are taken from the queue even without a receiver";

    server.CloseConnection();
    EXPECT_TRUE(framesUntil([] { return received().size() == 2; }));
    EXPECT_EQ(received(), (Texts{"connect", "disconnect"}));
}

TEST_F(NetworkDispatchTest, NothingIsDeliveredBeforeTheFirstConnectServerWhichDropsWhatWaited) {
    NetworkManager::AddConnEvent(ConnEvent::Connected);
    NetworkManager::AddEvent(1, "early", 1, {});
    frame();
    frame();
    EXPECT_EQ(NetworkManager::queues().mConnEvents.Count(), 1u);
    EXPECT_EQ(NetworkManager::queues().mEvents.Count(), 1u);

    useModule("network_recorder.lua");
    manager->ConnectServer("127.0.0.1", server.port());
    // The early items go when the socket is set up, before the connect.
    ASSERT_TRUE(waitUntil([this] {
        return manager->IsConnected() && NetworkManager::queues().mConnEvents.Count() == 1 &&
               NetworkManager::queues().mEvents.IsEmpty();
    }));
    frame();
    EXPECT_EQ(received(), Texts{"connect"});
}

TEST_F(NetworkDispatchTest, DisposeLuaTableWhileConnectedHoldsEverythingUntilTheNextConnectServer) {
    useModule("network_recorder.lua");
    connect();
    frame();
    ASSERT_EQ(received(), Texts{"connect"});

    NetworkManager::DisposeLuaTable();
    EXPECT_TRUE(manager->IsConnected()) << "the connection is left alone";
    server.Send(WireFormat::ServerFrame(1, {{1, "late", {}}}));
    ASSERT_TRUE(queued(0, 1));
    frame();
    frame();
    EXPECT_EQ(received(), Texts{"connect"});
    EXPECT_EQ(NetworkManager::queues().mEvents.Count(), 1u) << "messages keep queueing while unbound";

    // The module itself is untouched: the next ConnectServer binds it again
    // (the recorder checks that its callbacks get that very table).
    const lua::Value module = LuaModule::Instance().Import("Net/Network");
    ASSERT_EQ(module.type(), lua::Value::Type::Table);
    EXPECT_EQ(module.asTable().get("OnSocket").type(), lua::Value::Type::Function);

    manager->ConnectServer("127.0.0.1", server.port());
    ASSERT_TRUE(server.WaitForConnections(2, kWait));
    ASSERT_TRUE(framesUntil([] { return received().size() == 2; }));
    EXPECT_EQ(received(), (Texts{"connect", "connect"})) << "the old message went with the new socket's set-up";
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
}

TEST_F(NetworkDispatchTest, ALuaErrorInACallbackIsReportedAndTheFrameGoesOnWithTheNext) {
    useModule("network_recorder.lua");
    env().run("failConnect = true", "arm");
    connect();
    server.Send(WireFormat::ServerFrame(2, {{1, "a", {}}, {2, "fail", {}}, {3, "b", {}}, {4, "fail", {}}}));
    server.Send(WireFormat::ServerFrame(3, {{5, "c", {}}}));
    server.CloseConnection();
    ASSERT_TRUE(queued(2, 5));

    frame();
    EXPECT_EQ(received(), (Texts{"disconnect", "socket 2 a 1 []", "socket 2 b 3 []", "socket 3 c 5 []"}));
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty()) << "each failing message is spent, no more";
    EXPECT_TRUE(NetworkManager::queues().mConnEvents.IsEmpty());
    // Each failure is one report naming its callback, with the script's traceback.
    const auto refused = console.matching("Net/Network.OnSocket failed: ");
    ASSERT_EQ(refused.size(), 2u);
    for (const auto& report : refused) {
        EXPECT_EQ(report.severity, base::Severity::Error);
        EXPECT_NE(report.text.find("OnSocket refuses the message \"fail\""), std::string::npos) << report.text;
        EXPECT_NE(report.text.find("stack traceback"), std::string::npos) << report.text;
    }
    EXPECT_EQ(console.count("Net/Network.OnConnect failed: "), 1u);
}

TEST_F(NetworkDispatchTest, ACallbackThatUnbindsTheModuleStopsTheDispatchThere) {
    useModule("network_recorder.lua");
    connect();
    server.Send(WireFormat::ServerFrame(1, {{1, "dispose", {}}, {2, "after", {}}}));
    ASSERT_TRUE(queued(1, 2));

    frame();
    frame();
    EXPECT_EQ(received(), (Texts{"connect", "socket 1 dispose 1 []"}));
    EXPECT_EQ(NetworkManager::queues().mEvents.Count(), 1u);
}

TEST_F(NetworkDispatchTest, ACallbackThatCleansTheQueuesDropsTheRestOfTheFrame) {
    useModule("network_recorder.lua");
    connect();
    server.Send(WireFormat::ServerFrame(1, {{1, "a", {}}, {2, "clean", {}}, {3, "b", {}}}));
    ASSERT_TRUE(queued(1, 3));

    frame();
    frame();
    EXPECT_EQ(received(), (Texts{"connect", "socket 1 a 1 []", "socket 1 clean 2 []"}));
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
}

TEST_F(NetworkDispatchTest, ConnectServerWithAModuleThatGivesNoTableFailsAndConnectsNothing) {
    struct Case {
        const char* fixture;
        const char* fragment;  // of the error
    };
    for (const Case& c : {Case{"network_not_a_table.lua", "returned integer, not a table"},
                          Case{"network_broken.lua", "Net/Network cannot load"}}) {
        SCOPED_TRACE(c.fixture);
        LuaModule::ReCreate();
        useModule(c.fixture);
        try {
            manager->ConnectServer("127.0.0.1", server.port());
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
        EXPECT_FALSE(SocketClient::tryConnecting()) << "no connect was started";
        // Unbound: a queued event stays queued.
        NetworkManager::AddConnEvent(ConnEvent::Connected);
        frame();
        EXPECT_EQ(NetworkManager::queues().mConnEvents.Count(), 1u);
        NetworkManager::CleanNetEvents();
    }
    EXPECT_EQ(server.connectionCount(), 0u);
}

// ---- Close and the component's life ---------------------------------------------

TEST_F(NetworkDispatchTest, CloseGivesOneDisconnectAndASecondCloseNone) {
    useModule("network_recorder.lua");
    connect();
    frame();

    manager->Close();
    EXPECT_FALSE(manager->IsConnected());
    frame();
    EXPECT_EQ(received(), (Texts{"connect", "disconnect"}));
    EXPECT_TRUE(server.WaitForClientClose(kWait));

    manager->Close();
    frame();
    frame();
    EXPECT_EQ(received(), (Texts{"connect", "disconnect"}));
    EXPECT_TRUE(NetworkManager::queues().mConnEvents.IsEmpty());
    EXPECT_EQ(console.count(kCloseLine), 2u) << "each Close logs";
}

TEST_F(NetworkDispatchTest, InstanceLivesFromCreationUntilDestructionWhichClosesTheConnection) {
    EXPECT_EQ(NetworkManager::state().Instance.get(), manager);
    useModule("network_recorder.lua");
    connect();
    frame();

    engine.destroyImmediate(manager);
    EXPECT_TRUE(server.WaitForClientClose(kWait));
    EXPECT_EQ(console.count("~NetworkManager was destroy"), 1u);
    EXPECT_EQ(NetworkManager::queues().mConnEvents.TryDequeue(), ConnEvent::Disconnected);
    EXPECT_EQ(NetworkManager::state().Instance.get(), nullptr);
    EXPECT_THROW(NetworkManager::DisposeLuaTable(), std::logic_error);
}

TEST_F(NetworkDispatchTest, HaveNetworkIsFalseOnlyWhenTheInternetIsNotReachable) {
    const std::pair<engine::Reachability, bool> cases[] = {
        {engine::Reachability::NotReachable, false},
        {engine::Reachability::CarrierDataNetwork, true},
        {engine::Reachability::LocalAreaNetwork, true},
    };
    for (const auto& [reachability, expected] : cases) {
        engine.settings().reachability = reachability;
        EXPECT_EQ(NetworkManager::HaveNetwork(), expected) << static_cast<int>(reachability);
    }
}

// ---- Through the glue ------------------------------------------------------------

TEST_F(NetworkDispatchTest, AnEchoRoundTripDrivenFromLua) {
    server.setEcho(true);
    useModule("network_echo_client.lua");
    const lua::Value module = LuaModule::Instance().Import("Net/Network");
    ASSERT_EQ(module.type(), lua::Value::Type::Table);
    try {
        // The script makes the connection itself and gets only the port from here.
        module.asTable().get("Start").asFunction().call({lua::Value(server.port())});
    } catch (const lua::Error& error) {
        FAIL() << error.what() << "\n" << error.traceback();
    }

    // A console line with "failed" ends the wait as well, so an error in the script shows at once
    // instead of after the full timeout.
    ASSERT_TRUE(framesUntil([this] { return strings("exchange").size() == 3 || !console.matching("failed").empty(); }))
        << "the round trip did not finish";
    EXPECT_EQ(strings("exchange"), (Texts{"connect", "socket 1 echo 7 12345 h\u00e9llo", "disconnect false"}));
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(console.matching("failed").empty()) << console.matching("failed").front().text;

    // What the script built is what went over the wire.
    const std::vector<Record> sent = server.WaitForMessages(1, kWait);
    ASSERT_EQ(sent.size(), 1u);
    // The first four bytes are 12345 with the high byte first (0x3039). The next two give the
    // length of the text in bytes: five characters, but 6 bytes, because the accented letter takes
    // two in UTF-8.
    EXPECT_EQ(sent[0], (Record{7, "echo", {0x00, 0x00, 0x30, 0x39, 0x00, 0x06, 'h', 0xC3, 0xA9, 'l', 'l', 'o'}}));
}

TEST_F(NetworkDispatchTest, ScriptsReachTheManagerAndTheCallbackNames) {
    engine.settings().reachability = engine::Reachability::NotReachable;
    NetworkManager::AddEvent(1, "queued", 1, {});
    const lua::Results results = env().run(R"(
        local NetworkManager, Protocal = KSFramework.NetworkManager, KSFramework.Protocal
        local renamed = pcall(function() Protocal.Connect = "Other" end)
        NetworkManager.CleanNetEvents()
        return NetworkManager.Instance, NetworkManager.HaveNetwork(), NetworkManager.Instance:IsConnected(),
            Protocal.Connect, Protocal.Exception, Protocal.Disconnect, renamed
    )", "statics");
    ASSERT_EQ(results.size(), 7u);
    EXPECT_EQ(results[0].asObject<NetworkManager>(), manager);
    EXPECT_FALSE(results[1].asBoolean());
    EXPECT_FALSE(results[2].asBoolean());
    EXPECT_EQ(results[3].asString(), "OnConnect");
    EXPECT_EQ(results[4].asString(), "OnException");
    EXPECT_EQ(results[5].asString(), "OnDisconnect");
    EXPECT_FALSE(results[6].asBoolean()) << "the callback names are constants";
    EXPECT_TRUE(NetworkManager::queues().mEvents.IsEmpty());
}

TEST_F(NetworkDispatchTest, ScriptsQueueEventsAndMessagesAndReachTheTcpClient) {
    useModule("network_recorder.lua");
    connect();
    frame();
    const lua::Results results = env().run(R"(
        local NetworkManager = KSFramework.NetworkManager
        NetworkManager.AddEvent(9, "scripted", 3, "\1\2")
        NetworkManager.AddConnEvent(KSFramework.ConnEvent.Disconnected)
        local client = NetworkManager.Instance.socketClient
        local message = KSFramework.Message(4, "made", 5, "xy")
        return client:IsConnected(), rawequal(client, NetworkManager.Instance.socketClient),
            message.PacketId, message.MsgName, message.ReqId, message.Data
    )", "queue");
    ASSERT_EQ(results.size(), 6u);
    EXPECT_TRUE(results[0].asBoolean()) << "the manager's own client, connected";
    EXPECT_TRUE(results[1].asBoolean()) << "one client, made once";
    EXPECT_EQ(results[2].asInteger(), 4);
    EXPECT_EQ(results[3].asString(), "made");
    EXPECT_EQ(results[4].asInteger(), 5);
    EXPECT_EQ(results[5].asString(), "xy");

    frame();
    EXPECT_EQ(received(), (Texts{"connect", "disconnect", "socket 9 scripted 3 [0102]"}));
}

TEST_F(NetworkDispatchTest, AFailedConnectServerReachesTheScriptAsALuaError) {
    useModule("network_not_a_table.lua");
    // The chunk is run without arguments, so the port is handed over as a global.
    env().globals().set("port", lua::Value(server.port()));
    const lua::Results results = env().run(
        "return pcall(function() KSFramework.NetworkManager.Instance:ConnectServer('127.0.0.1', port) end)", "connect");
    // pcall gives false and the error text, which shows that the C++ exception arrived as an
    // ordinary Lua error the script can catch.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].asBoolean());
    EXPECT_NE(results[1].asString().find("\"Net/Network\" returned integer"), std::string::npos)
        << results[1].asString();
    EXPECT_FALSE(SocketClient::tryConnecting());
}

}  // namespace
}  // namespace KSFramework
