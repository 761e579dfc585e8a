// RoundTripBench — round trips per second of a small message to the echo
// game server on loopback: through SocketClient and the network queue,
// against a plain blocking socket exchanging the same frames with the same
// server in the same run (ratio = our round trips / the baseline's).
#include <chrono>
#include <stdexcept>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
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

// Round trips per second through a blocking socket: write a client frame,
// read the echoed server frame whole.
double baselineRate(unsigned short port, int count) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    socket.set_option(asio::ip::tcp::no_delay(true));
    const Bytes request = gameserver::WireFormat::ClientFrame({1, "ping", kPayload});
    const std::size_t replySize = gameserver::WireFormat::ServerFrame(1, {{1, "ping", kPayload}}).size();
    Bytes reply(replySize);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        asio::write(socket, asio::buffer(request));
        asio::read(socket, asio::buffer(reply));
    }
    return count / std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_RoundTrip(benchmark::State& state) {
    gameserver::GameServer server({.echo = true});
    SocketClient client;
    NetworkManager::CleanNetEvents();
    client.ConnectServer("127.0.0.1", server.port());
    std::optional<ConnEvent> event;
    spinUntil([&] { return (event = NetworkManager::mConnEvents.TryDequeue()).has_value(); });
    if (*event != ConnEvent::Connected) {
        state.SkipWithError("could not connect to the game server");
        return;
    }

    std::int64_t trips = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        client.WriteMessage(kPayload, "ping", 1);
        spinUntil([] { return NetworkManager::mEvents.TryDequeue().has_value(); });
        ++trips;
    }
    const double ours = trips / std::chrono::duration<double>(Clock::now() - start).count();
    client.Close(false);

    const double baseline = baselineRate(server.port(), static_cast<int>(std::max<std::int64_t>(trips, 1000)));
    state.counters["ours_per_s"] = ours;
    state.counters["baseline_per_s"] = baseline;
    state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_RoundTrip)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
