// RoundTripBench — round trips of a small message to the echo game server
// on loopback: through SocketClient and the network queue, against a plain
// socket exchanging the same frames with the same server.  Both sides poll
// for the answer on the calling thread (ours the queue its worker fills, the
// baseline a non-blocking socket), and they take turns trip by trip in one
// run, so that both see the same machine (ratio = our time per round trip /
// the baseline's).
#include <chrono>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <benchmark/benchmark.h>

#include "GameServer.h"
#include "WireFormat.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using base::Bytes;
using KSFramework::ConnEvent;
using KSFramework::NetworkManager;
using KSFramework::SocketClient;

const Bytes kPayload(24, 0x11);

template <class Done>
void spinUntil(Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done())
        if (Clock::now() > deadline) throw std::runtime_error("no answer from the game server within 5 s");
}

// The baseline: a connected socket that writes a client frame and polls,
// without blocking, until the whole echoed server frame has arrived.
class PlainClient {
public:
    explicit PlainClient(unsigned short port) : socket_(io_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
        socket_.set_option(asio::ip::tcp::no_delay(true));
        socket_.non_blocking(true);
        reply_.resize(gameserver::WireFormat::ServerFrame(1, {{1, "ping", kPayload}}).size());
    }

    void roundTrip() {
        asio::write(socket_, asio::buffer(request_));
        std::size_t got = 0;
        spinUntil([&] {
            asio::error_code error;
            got += socket_.read_some(asio::buffer(reply_.data() + got, reply_.size() - got), error);
            if (error && error != asio::error::would_block) throw std::runtime_error(error.message());
            return got == reply_.size();
        });
    }

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    const Bytes request_ = gameserver::WireFormat::ClientFrame({1, "ping", kPayload});
    Bytes reply_;
};

void BM_RoundTrip(benchmark::State& state) {
    gameserver::GameServer server({.echo = true});
    SocketClient client;
    NetworkManager::CleanNetEvents();
    client.ConnectServer("127.0.0.1", server.port());
    std::optional<ConnEvent> event;
    spinUntil([&] { return (event = NetworkManager::queues().mConnEvents.TryDequeue()).has_value(); });
    if (*event != ConnEvent::Connected) {
        state.SkipWithError("could not connect to the game server");
        return;
    }
    PlainClient plain(server.port());

    Clock::duration ours{}, baseline{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        client.WriteMessage(kPayload, "ping", 1);
        spinUntil([] { return NetworkManager::queues().mEvents.TryDequeue().has_value(); });
        const auto t1 = Clock::now();
        plain.roundTrip();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        baseline += t2 - t1;
    }
    client.Close(false);

    const double trips = static_cast<double>(state.iterations());
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double baselineSeconds = std::chrono::duration<double>(baseline).count();
    state.counters["ours_per_s"] = trips / oursSeconds;
    state.counters["baseline_per_s"] = trips / baselineSeconds;
    state.counters["ratio"] = oursSeconds / baselineSeconds;
}
BENCHMARK(BM_RoundTrip)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

