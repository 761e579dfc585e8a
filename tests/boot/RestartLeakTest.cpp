// RestartLeakTest — a hundred restarts in one process, the game's and the
// hot update's in turn, each generation holding a script event, the network
// manager's binding to a live loopback connection, a component extension of
// the UI toolkit, an open window, music and pooled clips playing through the
// audio manager, and a canary: nothing of an old generation is ever called,
// the music plays on, and neither the Lua heap, the audio manager's sources
// nor the process grows from restart to restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <asio/buffer.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <fstream>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "RestartFixture.h"
#include "platform/lua/Function.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"
#include "support/FrameWait.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' quarantine and shadow memory keep freed memory resident.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace {

using KSFramework::AudioManager;
using KSFramework::LuaModule;
using KSFramework::Main;
using KSFramework::NetworkManager;

// A loopback server that accepts every connection and keeps it open until
// the client closes it.
class HoldingServer {
public:
    HoldingServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        acceptNext();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~HoldingServer() {
        io_.stop();
        thread_.join();
    }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

private:
    using Sockets = std::list<asio::ip::tcp::socket>;

    void acceptNext() {
        const Sockets::iterator socket = sockets_.emplace(sockets_.end(), io_);
        acceptor_.async_accept(*socket, [this, socket](const asio::error_code& error) {
            if (error) return;
            drain(socket);
            acceptNext();
        });
    }
    // Reads and drops what the client sends; the socket goes when it closes.
    void drain(Sockets::iterator socket) {
        socket->async_read_some(asio::buffer(scratch_), [this, socket](const asio::error_code& error, std::size_t) {
            if (error) sockets_.erase(socket);
            else drain(socket);
        });
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    Sockets sockets_;
    char scratch_[4096];
    std::thread thread_;
};

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

class RestartLeakTest : public RestartFixture {
protected:
    // Sets the current generation up; its canary comes back.
    lua::Function setUpGeneration(unsigned short port) {
        return eval("return require('Probe/Generation')('127.0.0.1', " + std::to_string(port) + ")").asFunction();
    }
    double luaHeapKilobytes() {
        return eval("collectgarbage('collect'); collectgarbage('collect'); return collectgarbage('count')").asNumber();
    }
    bool framesUntilLogged(const std::string& text) {
        return testing_support::runFramesUntil(engine, [&] { return console.count(text) > 0; });
    }
    // The generation's music and its long pooled clip are playing.
    static bool soundsPlaying() {
        const auto chime = AudioManager::state()._playingMutexAudios->find("chime");
        return AudioManager::state().musicAudio->isPlaying() && chime != AudioManager::state()._playingMutexAudios->end() &&
               chime->second && chime->second->isPlaying();
    }
};

TEST_F(RestartLeakTest, AHundredRestartsLeaveNothingBehind) {
    constexpr int kRestarts = 100;
    constexpr int kSettled = 10;
    HoldingServer server;
    bootGame();
    ui::Stage::instantiate();
    ui::Package::addPackage(testing_support::readFixture("restart/Restart.uipackage"), {});
    engine::SceneObject* audioObject = AudioManager::getInstance()->sceneObject();
    // Each generation plays its sounds in the game, whose component the
    // audio manager's routines run on.
    main->GotoGame();
    frames(1);
    lua::Function canary = setUpGeneration(server.port());
    ASSERT_TRUE(framesUntilLogged("network connected in generation 1")) << "the connection is up";
    ASSERT_TRUE(testing_support::runFramesUntil(engine, soundsPlaying)) << "the sounds of generation 1";

    std::vector<double> heap;
    std::vector<std::size_t> resident;
    std::vector<std::size_t> audioObjects;
    for (int restart = 1; restart <= kRestarts; ++restart) {
        const int generation = restart + 1;
        EXPECT_TRUE(soundsPlaying()) << "the sounds play on when restart " << restart << " comes";
        if (restart % 2) main->Restart();
        else main->FinishHotUpdate();
        ASSERT_TRUE(framesUntilLogged("HotUpdate v1 run " + std::to_string(generation) + ","))
            << "restart " << restart;
        EXPECT_EQ(console.count("Window OnDispose"), 1u) << "restart " << restart;
        EXPECT_TRUE(AudioManager::state().musicAudio->isPlaying()) << "the music plays through restart " << restart;
        EXPECT_FALSE(AudioManager::state()._playingMutexAudios->contains("chime"))
            << "the chime's source went back to the pool with its routine's component, restart " << restart;

        EXPECT_FALSE(canary.valid()) << "the canary of generation " << restart << " outlived its environment";
        EXPECT_FALSE(ui::ObjectFactory::hasPackageItemExtension("ui://Main/Panel")) << "restart " << restart;
        // What arrives between generations waits for the next one to bind.
        NetworkManager::AddConnEvent(KSFramework::ConnEvent::Connected);
        frames(1);
        KSFramework::XLuaEvent::CallEvent("ping", {});
        EXPECT_EQ(console.count("XLuaEvent.CallEvent not found: ping"), 1u) << "restart " << restart;

        main->GotoGame();
        frames(1);
        canary = setUpGeneration(server.port());
        ASSERT_TRUE(framesUntilLogged("network connected in generation " + std::to_string(generation)));
        ASSERT_TRUE(testing_support::runFramesUntil(engine, soundsPlaying)) << "the sounds of generation " << generation;
        EXPECT_EQ(console.count("stale callback"), 0u);
        EXPECT_EQ(console.count("ping in generation"), 0u);
        for (const base::ConsoleMessage& message : console.messages())
            EXPECT_NE(message.severity, base::Severity::Error) << "restart " << restart << ": " << message.text;
        console.clear();

        heap.push_back(luaHeapKilobytes());
        resident.push_back(residentBytes());
        audioObjects.push_back(audioObject->childCount());
    }
    EXPECT_TRUE(NetworkManager::state().Instance->IsConnected());

    const auto [fewestSources, mostSources] = std::minmax_element(audioObjects.begin() + kSettled - 1, audioObjects.end());
    EXPECT_EQ(*fewestSources, *mostSources) << "the audio manager's source objects after restart " << kSettled;

    const auto [heapLow, heapHigh] = std::minmax_element(heap.begin() + kSettled - 1, heap.end());
    EXPECT_LE(*heapHigh - *heapLow, heap[kSettled - 1] * 0.01)
        << "Lua heap " << *heapLow << " KiB to " << *heapHigh << " KiB after restart " << kSettled;
    if (!kSanitized) {
        const auto [low, high] = std::minmax_element(resident.begin() + kSettled - 1, resident.end());
        EXPECT_LE(static_cast<double>(*high - *low), static_cast<double>(resident[kSettled - 1]) * 0.01)
            << "resident " << *low << " to " << *high << " bytes after restart " << kSettled;
    }
}

}  // namespace
