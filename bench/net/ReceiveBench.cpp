// ReceiveBench — the receive path fed from memory in socket-sized reads,
// against memcpy of the same bytes in the same run.
//
//   BM_SmallFrames: 1,000,000 small frames cut, queued, taken off the queue
//   and freed, one message each (target >= 2.5 GB/s of frame bytes for
//   55-byte frames; ratio = our time / memcpy time).
//   BM_LargeFrame:  one 16 MiB frame arriving in 8 KiB reads (target ratio
//   <= 1.3 against one 16 MiB memcpy).
#include <chrono>
#include <cstring>
#include <deque>
#include <vector>

#include <benchmark/benchmark.h>

#include "net/ByteBuffer.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"

namespace {

using base::Bytes;
using KSFramework::ByteBuffer;
using KSFramework::NetworkManager;
using KSFramework::SocketClient;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRead = 8192;

void putInt32(Bytes& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// A plain server frame with one record.
Bytes frame(std::int32_t packetId, const std::string& name, std::size_t dataSize) {
    Bytes f;
    putInt32(f, static_cast<std::uint32_t>(1 + 4 + 4 + 4 + 2 + name.size() + dataSize));
    f.push_back(0);
    putInt32(f, static_cast<std::uint32_t>(packetId));
    putInt32(f, static_cast<std::uint32_t>(4 + 2 + name.size() + dataSize));
    putInt32(f, 7);
    f.insert(f.end(), {std::uint8_t(name.size() >> 8), std::uint8_t(name.size())});
    f.insert(f.end(), name.begin(), name.end());
    for (std::size_t i = 0; i < dataSize; ++i) f.push_back(static_cast<std::uint8_t>(i));
    return f;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Feeds `stream` to a fresh receive buffer in socket-sized reads and returns
// the time spent cutting, queueing, and taking the messages off the queue
// as the frame's dispatch does after each read (each message's name and
// payload looked at, the message marked delivered), and freeing them, so
// that the queue stays as short as in a running client.
double receive(const Bytes& stream) {
    ByteBuffer buffer;
    std::deque<KSFramework::MessageBatch> taken;
    std::size_t seen = 0;
    const auto start = Clock::now();
    for (std::size_t at = 0; at < stream.size(); at += kRead) {
        SocketClient::OnReceive(buffer, stream.data() + at, std::min(kRead, stream.size() - at));
        NetworkManager::queues().mEvents.TakeAll(taken);
        for (KSFramework::MessageBatch& batch : taken) {
            for (; !batch.Empty(); batch.PopFront()) {
                const KSFramework::MessageBatch::Record& message = batch.Front();
                NetworkManager::queues().mEvents.Delivered(batch.Footprint(message));
                seen += batch.Name(message).size() + batch.Data(message).size();
            }
        }
        taken.clear();
    }
    const double took = seconds(Clock::now() - start);
    benchmark::DoNotOptimize(seen);
    return took;
}

double copy(const Bytes& stream, Bytes& target) {
    const auto start = Clock::now();
    std::memcpy(target.data(), stream.data(), stream.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    return seconds(Clock::now() - start);
}

void report(benchmark::State& state, std::size_t bytes, double ours, double baseline) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_GBps"] = bytes * iterations / ours / 1e9;
    state.counters["memcpy_GBps"] = bytes * iterations / baseline / 1e9;
    state.counters["ratio"] = ours / baseline;
}

void BM_SmallFrames(benchmark::State& state) {
    Bytes stream;
    const Bytes one = frame(3, "move", static_cast<std::size_t>(state.range(0)));
    stream.reserve(one.size() * 1000000);
    for (int i = 0; i < 1000000; ++i) stream.insert(stream.end(), one.begin(), one.end());
    Bytes target(stream.size(), 1);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const double took = receive(stream);
        state.SetIterationTime(took);
        ours += took;
        baseline += copy(stream, target);
    }
    report(state, stream.size(), ours, baseline);
    state.counters["frame_bytes"] = static_cast<double>(one.size());
}
// Payloads of 32 and 100 bytes: frames of 55 and 123 bytes.
BENCHMARK(BM_SmallFrames)->Arg(32)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LargeFrame(benchmark::State& state) {
    const Bytes stream = frame(4, "blob", (std::size_t{16} << 20) - 23);
    Bytes target(std::size_t{16} << 20, 1);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const double took = receive(stream);
        state.SetIterationTime(took);
        ours += took;
        baseline += copy(stream, target);
    }
    report(state, stream.size(), ours, baseline);
}
BENCHMARK(BM_LargeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

