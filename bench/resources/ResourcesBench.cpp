// ResourcesBench — the bundle cache's load path against a plain read of the
// same file, timed in the same iteration and reported as a ratio counter.
//
//   LoadBundleSyncVsRead  ratio = LoadBundleSync throughput / plain file read  (>= 0.7)
//
// The bundle is 64 MiB of many text assets in the document directory of a
// booted Android game; each iteration loads it through ResMgr (read, strip,
// open) and unloads it, and reads the file's bytes with std::fread and
// frees them: both sides are timed up to the release of what they made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "base/BuildSettings.h"
#include "base/World.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/java/AndroidAssetHelper.h"
#include "platform/java/Registry.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "support/TempDir.h"

using KSFramework::KResourceModule;
using KSFramework::ResMgr;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void writeFile(const fs::path& file, const base::Bytes& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// `count` text assets of random bytes, `size` in all.
base::Bytes manyAssets(std::size_t size, std::size_t count) {
    std::mt19937 gen(11);
    engine::BundleWriter writer;
    std::string text(size / count, ' ');
    for (std::size_t i = 0; i < count; ++i) {
        for (char& c : text) c = static_cast<char>('a' + gen() % 26);
        writer.addText("asset_" + std::to_string(i), text);
    }
    return writer.build();
}

base::Bytes plainRead(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot open " + path);
    base::Bytes bytes(static_cast<std::size_t>(fs::file_size(path)));
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != bytes.size()) throw std::runtime_error("short read of " + path);
    return bytes;
}

void LoadBundleSyncVsRead(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    // A client of its own: the booted module and the caches end with it.
    base::World world;
    base::WorldScope scope(world);
    engine::Engine engine;
    testing_support::TempDir doc, inApp;
    engine.settings().persistentDataDirectory = doc.path().string();
    engine.settings().inAppDataDirectory = inApp.path().string();
    engine.settings().applicationDataDirectory = inApp.path().string();
    java::defineAndroidAssetHelper(KSFramework::BuildSettings::Get("AndroidAssetHelperClass"), inApp.path());
    KResourceModule::Instance(false);

    const fs::path bundles = doc.path() / "Bundles/Android";
    engine::AssetBundleManifest manifest;
    manifest.addBundle("big", {});
    engine::BundleWriter manifestBundle;
    manifestBundle.addManifest(manifest);
    writeFile(bundles / "Android", manifestBundle.build());
    const base::Bytes bundle = manyAssets(size, count);
    writeFile(bundles / "big", bundle);
    const std::string file = (bundles / "big").string();
    ResMgr::PreloadManifest();

    Clock::duration ours{}, raw{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine::AssetBundle* loaded = ResMgr::Current().LoadBundleSync("big");
        if (!loaded || loaded->entries().size() != count) throw std::runtime_error("the bundle did not load");
        loaded->unload(true);
        const auto t1 = Clock::now();
        {
            const base::Bytes bytes = plainRead(file);
            benchmark::DoNotOptimize(bytes.data());
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        raw += t2 - t1;
    }
    state.counters["ratio"] = seconds(raw) / seconds(ours);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bundle.size()));
}
BENCHMARK(LoadBundleSyncVsRead)->Args({64 << 20, 4096})->Unit(benchmark::kMillisecond);

}  // namespace

