// KcpLossBench — the game protocol over KCP through the lossy UDP relay on
// loopback, with the client's settings on both ends.
//
// Latency: p50, p95 and p99 of a small request and its echo, at 0 % and
// 10 % loss, against the plain baseline of the same path in the same run: one
// UDP datagram echoed through the same relay without loss (ratio = KCP p50 /
// UDP p50), and the target p99 of 250 ms at 10 % loss (p99_vs_target).
// Throughput: 1 MiB in 16 KiB messages, client to server, at 10 % loss,
// against the same transfer without loss (ratio = lossy rate / lossless).
// The client is polled continuously, so the figures are the protocol's; a
// game that updates once per frame adds up to one frame to each.
// There is no TCP row: loss has to hit TCP's own segments, which a relay in
// user space cannot do (it would end the connection on each side), and the
// kernel here offers no packet-loss queueing discipline.
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <benchmark/benchmark.h>

#include "KcpGameServer.h"
#include "UdpRelay.h"
#include "net/KCPClient.h"
#include "net/NetworkManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using base::Bytes;
using gameserver::KcpGameServer;
using gameserver::UdpRelay;
using KSFramework::KCPClient;
using KSFramework::NetworkManager;

constexpr double kTargetP99Ms = 250;

double quantile(std::vector<double> samples, double q) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))];
}

asio::ip::udp::endpoint loopback(std::uint16_t port) { return {asio::ip::make_address("127.0.0.1"), port}; }

UdpRelay::Options lossy(double loss) { return {.dropRate = loss, .seed = 4242}; }

// Milliseconds of `count` round trips of one UDP datagram through a
// lossless relay to a plain echo socket.
std::vector<double> udpRoundTrips(int count) {
    asio::io_context io;
    asio::ip::udp::socket echo(io, loopback(0));
    std::thread echoer([&] {
        Bytes buffer(2048);
        asio::ip::udp::endpoint from;
        for (int i = 0; i < count; ++i) {
            const std::size_t n = echo.receive_from(asio::buffer(buffer), from);
            echo.send_to(asio::buffer(buffer.data(), n), from);
        }
    });
    UdpRelay relay(echo.local_endpoint(), {});
    asio::ip::udp::socket client(io);
    client.open(asio::ip::udp::v4());
    client.connect(loopback(relay.port()));
    const Bytes request(40, 0x11);
    Bytes reply(2048);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        client.send(asio::buffer(request));
        client.receive(asio::buffer(reply));
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    echoer.join();
    return ms;
}

// A connected client through a relay at `loss` to an echo server.
struct KcpPath {
    explicit KcpPath(double loss)
        : server({"127.0.0.1", 0, true, 1}), relay(loopback(server.port()), lossy(loss)) {
        NetworkManager::CleanNetEvents();
        client.OnRegister();
        client.ConnectServer("127.0.0.1", relay.port());
        NetworkManager::CleanNetEvents();
    }
    ~KcpPath() {
        client.OnRemove();
        NetworkManager::CleanNetEvents();
    }

    // Polls the client until `done` holds; throws after 30 s.
    template <class Done>
    void updateUntil(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (Clock::now() > deadline) throw std::runtime_error("KCP path stalled for 30 s");
            client.Update();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    KcpGameServer server;
    UdpRelay relay;
    KCPClient client;
};

void BM_KcpRequestResponse(benchmark::State& state) {
    const double loss = static_cast<double>(state.range(0)) / 100;
    const int count = static_cast<int>(state.range(1));
    const std::vector<double> baseline = udpRoundTrips(count);
    KcpPath path(loss);
    const Bytes request(24, 0x22);
    std::vector<double> ms;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            path.client.WriteMessage(request, "ping", i);
            path.updateUntil([] { return NetworkManager::queues().mEvents.TryDequeue().has_value(); });
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["p50_ms"] = quantile(ms, 0.50);
    state.counters["p95_ms"] = quantile(ms, 0.95);
    state.counters["p99_ms"] = quantile(ms, 0.99);
    state.counters["udp_p50_ms"] = quantile(baseline, 0.50);
    state.counters["ratio"] = quantile(ms, 0.50) / quantile(baseline, 0.50);
    state.counters["p99_vs_target"] = quantile(ms, 0.99) / kTargetP99Ms;
}
// {loss percent, round trips}; one iteration each, enough samples for a p99.
BENCHMARK(BM_KcpRequestResponse)->Args({0, 1000})->Args({10, 1000})->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds to move 1 MiB of 16 KiB messages from the client to the server.
double transferSeconds(double loss) {
    KcpPath path(loss);
    const Bytes message(16 * 1024 - 64, 0x33);
    constexpr int kMessages = 64;
    const auto start = Clock::now();
    for (int i = 0; i < kMessages; ++i) path.client.WriteMessage(message, "bulk", i);
    path.updateUntil([&] { return path.server.messageCount() >= kMessages; });
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_KcpMebibyte(benchmark::State& state) {
    double lossless = 0;
    double lossy10 = 0;
    for (auto _ : state) {
        lossless = transferSeconds(0);
        lossy10 = transferSeconds(0.10);
    }
    state.counters["MiB_per_s_10pct"] = 1 / lossy10;
    state.counters["MiB_per_s_lossless"] = 1 / lossless;
    state.counters["ratio"] = lossless / lossy10;
}
BENCHMARK(BM_KcpMebibyte)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

