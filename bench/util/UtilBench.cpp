// UtilBench — Util's hot paths against the plain library call they stand on,
// each pair timed in the same iteration and reported as a ratio counter.
//
//   UnzipBytesVsZlib    speedup = zlib inflate time / UnzipBytes time  (>= 1.5)
//   MD5PathHitVsMap     cost    = MD5Path hit time / hash-map lookup    (<= 2)
//   Md5fileVsMemory     ratio   = md5file throughput / in-memory MD5    (>= 0.8)
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "support/TempDir.h"
#include "util/Util.h"

using KSFramework::Util;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Script-like text: compresses about as well as the game's files do.
base::Bytes gameText(std::size_t size) {
    // The fixed seed gives successive runs of one build the same text, so their ratios can be
    // compared.
    std::mt19937 gen(7);
    std::string text;
    while (text.size() < size)
        text += "local v" + std::to_string(gen() % 5000) + " = self:Get(\"field_" + std::to_string(gen() % 300) +
                "\", " + std::to_string(gen() % 100000) + ")\n";
    // The loop ends with the line that reaches the size and may run past it; the cut makes the
    // length exact, even in mid-line.
    text.resize(size);
    return base::Bytes(text.begin(), text.end());
}

// Inflates in one call into a buffer of the known unpacked size. A size too small for the data
// ends without Z_STREAM_END and throws; one too large would leave zero bytes at the end, which the
// comparison with the plain text would show.
base::Bytes zlibInflate(const base::Bytes& gz, std::size_t size) {
    base::Bytes out(size);
    z_stream s{};
    // 15 is zlib's largest window, 32 KiB, and adding 16 makes it expect a gzip header and trailer
    // instead of the zlib wrapper.
    if (inflateInit2(&s, 15 + 16) != Z_OK) throw std::runtime_error("inflateInit2");
    s.next_in = const_cast<Bytef*>(gz.data());
    s.avail_in = static_cast<uInt>(gz.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    int r = inflate(&s, Z_FINISH);
    // The state is released before the result is checked, so the throw below does not leak it.
    inflateEnd(&s);
    if (r != Z_STREAM_END) throw std::runtime_error("zlib inflate failed");
    return out;
}

void UnzipBytesVsZlib(benchmark::State& state) {
    const base::Bytes plain = gameText(static_cast<std::size_t>(state.range(0)));
    const base::Bytes gz = Util::Zip(plain);
    // Both paths must give back the text before anything is timed, so the speedup never compares
    // different work.
    if (Util::UnzipBytes(gz) != plain || zlibInflate(gz, plain.size()) != plain)
        throw std::runtime_error("inflate paths disagree");
    Clock::duration ours{}, zlib{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Util::UnzipBytes(gz));
        // One clock reading ends the first span and starts the second; each span includes freeing
        // its result.
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(zlibInflate(gz, plain.size()));
        auto t2 = Clock::now();
        ours += t1 - t0;
        zlib += t2 - t1;
    }
    // 30 ms for zlib against 20 ms for UnzipBytes gives 1.5.
    state.counters["speedup"] = seconds(zlib) / seconds(ours);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
}
BENCHMARK(UnzipBytesVsZlib)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

void MD5PathHitVsMap(benchmark::State& state) {
    std::vector<std::string> keys;
    std::unordered_map<std::string, std::string> plain;
    for (int i = 0; i < 1000; ++i) {
        keys.push_back("ui/atlas/common_" + std::to_string(i) + ".ab");
        // Calling MD5Path here means that each key timed below has already been through it once.
        plain.emplace(keys.back(), Util::MD5Path(keys.back()));
    }
    Clock::duration ours{}, map{};
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string& key = keys[k++ % keys.size()];
        auto t0 = Clock::now();
        // One lookup is short beside a clock reading, so 64 are timed together to spread the
        // clock's own cost.
        for (int i = 0; i < 64; ++i) benchmark::DoNotOptimize(Util::MD5Path(key));
        auto t1 = Clock::now();
        for (int i = 0; i < 64; ++i) {
            // Every key was put in the map above, so find() cannot return end(). The string copy
            // is part of the map's timed cost.
            std::string value = plain.find(key)->second;
            benchmark::DoNotOptimize(value);
        }
        auto t2 = Clock::now();
        ours += t1 - t0;
        map += t2 - t1;
    }
    state.counters["cost"] = seconds(ours) / seconds(map);
}
BENCHMARK(MD5PathHitVsMap);

class ScratchFile {
public:
    explicit ScratchFile(const base::Bytes& bytes)
        : path_(dir_.write("data.bin", std::string(bytes.begin(), bytes.end())).string()) {}
    const std::string& path() const { return path_; }

private:
    // Must stay before path_: members are initialised in this order, and path_ is built by writing
    // through dir_.
    testing_support::TempDir dir_;
    std::string path_;
};

// Returns the raw digest, 16 bytes for MD5, not hex text.
std::string memoryMd5(const base::Bytes& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

void Md5fileVsMemory(benchmark::State& state) {
    base::Bytes bytes(static_cast<std::size_t>(state.range(0)));
    std::mt19937 gen(3);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(gen());
    ScratchFile file(bytes);
    Util::md5file(file.path());  // into the page cache
    Clock::duration ours{}, memory{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(Util::md5file(file.path()));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(memoryMd5(bytes));
        auto t2 = Clock::now();
        ours += t1 - t0;
        memory += t2 - t1;
    }
    // Same bytes both ways, so the throughput ratio is the inverse time ratio.
    state.counters["ratio"] = seconds(memory) / seconds(ours);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(Md5fileVsMemory)->Arg(64 << 10)->Arg(16 << 20);

}  // namespace

