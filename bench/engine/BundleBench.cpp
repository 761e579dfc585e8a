// BundleBench — opening a 64 MiB bundle of 16,384 text assets and loading
// every one of them, against only reading the same file's bytes.  Both
// paths read the file the same way; ours then checks the table, creates the
// bundle and loads each asset.  Counter "ratio" = our throughput / the raw
// read's throughput (target >= 0.7).
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/TextAsset.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kAssets = 16'384;
constexpr std::size_t kAssetSize = 4'096;  // 16,384 * 4 KiB = 64 MiB of payload

// A bundle file in the temporary directory, removed at the end.
class BundleFile {
public:
    BundleFile() : path_(dir_.file("bench.bundle")) {

        engine::BundleWriter writer;
        std::string text(kAssetSize, ' ');
        for (std::size_t i = 0; i < kAssets; ++i) {
            // Shifts the alphabet by one letter per asset: asset 0 starts "abc", asset 1 "bcd",
            // and asset 26 has the same text as asset 0.
            for (std::size_t c = 0; c < text.size(); ++c) text[c] = static_cast<char>('a' + (i + c) % 26);
            writer.addText("lua/module_" + std::to_string(i) + ".lua", std::string_view(text));
        }
        const base::Bytes bytes = writer.build();
        std::FILE* out = std::fopen(path_.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
            throw std::runtime_error("cannot write " + path_.string());
        std::fclose(out);
        size_ = bytes.size();
    }
    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return size_; }

private:
    // Declared before path_, because members are initialised in this order and path_ is built from
    // the directory.
    testing_support::TempDir dir_;
    std::filesystem::path path_;
    std::size_t size_ = 0;
};

// Shared by both timed paths, so the cost of reading weighs on each alike. A short read throws, so
// no time is ever taken over a partial file.
base::Bytes readFile(const std::filesystem::path& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) throw std::runtime_error("cannot open " + path.string());
    base::Bytes bytes(std::filesystem::file_size(path));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    if (read != bytes.size()) throw std::runtime_error("short read of " + path.string());
    return bytes;
}

// Writes the bundle before any timing starts, then times one full load and one plain read per
// iteration and compares the two totals.
void CreateAndLoadEveryTextVsRawRead(benchmark::State& state) {
    const BundleFile file;
    Clock::duration oursTime{}, rawTime{};
    std::size_t loadedBytes = 0;

    auto ours = [&] {
        engine::AssetBundle* bundle = engine::AssetBundle::createFromMemory(readFile(file.path()));
        if (!bundle) throw std::runtime_error("the benchmark bundle did not open");
        std::size_t total = 0;
        for (const auto& text : bundle->loadAllAssets<engine::TextAsset>()) total += text->size();
        // Inside the timed work, so giving the bundle up counts as part of our cost. It also ends
        // this bundle before the next iteration opens the same bytes again.
        bundle->unload(true);
        // Overwritten rather than added up, so after the loop it holds the total of the last run
        // alone.
        loadedBytes = total;
    };
    auto raw = [&] {
        const base::Bytes bytes = readFile(file.path());
        benchmark::DoNotOptimize(bytes.data());
    };
    // The clock stops after `work` has returned, so freeing its local buffers is timed as well.
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        return Clock::now() - start;
    };
    // The two sides take turns going first, so that neither one always profits from caches the
    // other has just warmed.
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            oursTime += timed(ours);
            rawTime += timed(raw);
        } else {
            rawTime += timed(raw);
            oursTime += timed(ours);
        }
        oursFirst = !oursFirst;
    }
    // One run must load 16,384 * 4,096 = 67,108,864 bytes; any other total marks the benchmark as
    // failed.
    if (loadedBytes != kAssets * kAssetSize) state.SkipWithError("not every text asset loaded");

    const double mebibytes = static_cast<double>(file.size()) / (1 << 20) * static_cast<double>(state.iterations());
    const double ours_s = std::chrono::duration<double>(oursTime).count();
    const double raw_s = std::chrono::duration<double>(rawTime).count();
    state.counters["ours_MiB_per_s"] = mebibytes / ours_s;
    state.counters["raw_read_MiB_per_s"] = mebibytes / raw_s;
    // Both sides handle the same number of bytes, so the size cancels out and the throughput ratio
    // is the times inverted: 30 ms raw against 40 ms ours gives 0.75.
    state.counters["ratio"] = raw_s / ours_s;
}
BENCHMARK(CreateAndLoadEveryTextVsRawRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

