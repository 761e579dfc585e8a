// BootBench — the boot and the restart of a generated game of 2,000 scripts
// and 300 bundles, packed once per run, on the boot scene a shipped client
// has (a Windows player, in-app files only).
//
//   BootVsRead       ratio = plain read of the files the boot reads / boot
//                    up to the hot-update script's first "Update"  (>= 0.5)
//   RestartVsBoot/0  ratio = first boot / a game restart (Restart), up to
//                    the next generation's first "Update"  (>= 1)
//   RestartVsBoot/1  the same for the restart after FinishHotUpdate
//
// Each iteration boots a fresh client (a world and engine of its own) from
// process-wide state reset to what a new process has, and with the memory
// the last iteration freed handed back to the system (malloc_trim), as a new
// process has none to reuse; the restart runs on in the process the boot left.  The reads of
// the baseline, timed in the same iteration from the same trimmed start,
// are read(2) of each file into an uninitialised buffer, freed at once.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "base/Log.h"
#include "base/World.h"
#include "boot/BootScene.h"
#include "boot/KSGame.h"
#include "boot/Main.h"
#include "boot/ScriptApi.h"
#include "pack/BundlePacker.h"
#include "platform/engine/Engine.h"
#include "platform/java/CrashAgent.h"
#include "platform/java/Registry.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "script/LuaModule.h"
#include "support/TempDir.h"
#include "util/Util.h"

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

constexpr int kScripts = 2000;
constexpr int kBundles = 300;
constexpr const char* kFirstUpdate = "hot-update script: first Update";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A module of the game: a table of forty small functions, about 2 KiB.
std::string module(int index) {
    std::string text = "-- Module " + std::to_string(index) + " of the generated game.\nlocal M = {}\n";
    for (int f = 1; f <= 40; ++f)
        text += "function M.f" + std::to_string(f) + "(a, b) return a * " + std::to_string(f) + " + (b or 0) end\n";
    return text + "return M\n";
}

// The hot-update script, self-contained as one is (it runs before the game
// files it would fetch are there); it reports its first "Update" once per
// generation.
constexpr const char* kHotUpdate = R"lua(
local HotUpdate = {}
HotUpdate.__index = HotUpdate
function HotUpdate.New() return setmetatable({}, HotUpdate) end
function HotUpdate:Update()
    if not self.reported then
        self.reported = true
        print("hot-update script: first Update")
    end
end
return HotUpdate
)lua";

// The game's source tree, packed into `app/` of a temporary game directory.
class GeneratedGame {
public:
    GeneratedGame() {
        dir_.write("Product/version.txt", "1.0.0");
        dir_.write("Product/stage", "Develop");
        dir_.write("Product/config.json", "{ \"Develop\": {} }");
        dir_.write("Product/Lua/HotUpdate/HotUpdate.lua", kHotUpdate);
        dir_.write("Product/Lua/Model/LoginModel.lua", "return { DisposeAll = function() end }\n");
        for (int i = 1; i < kScripts - 1; ++i) dir_.write("Product/Lua/Game/Module" + std::to_string(i) + ".lua", module(i));
        const std::string asset(512, 'a');
        for (int b = 1; b <= kBundles; ++b)
            for (int a = 1; a <= 3; ++a)
                dir_.write("Product/Assets/bundle" + std::to_string(b) + "/text" + std::to_string(a) + ".txt", asset);
        KSFramework::BundlePacker::pack(dir_.path() / "Product", app(),
                                        {.platform = std::string(KSFramework::KResourceModule::PlatformName_Windows)});
    }

    fs::path root() const { return dir_.path(); }
    fs::path app() const { return dir_.path() / "app"; }
    fs::path documents() const { return dir_.path() / "documents"; }

    // The files a boot reads, as often as it reads them: the version file
    // twice (the crash-report start names both copies, the in-app one
    // standing in for the missing download), the manifest bundle and the
    // script bundle.
    std::vector<std::string> bootFiles() const {
        const fs::path bundles = app() / "Bundles/Windows";
        const std::string version = (app() / "version.txt").string();
        return {version, version, (bundles / "Windows").string(),
                (bundles / KSFramework::Util::MD5Path("lgame")).string()};
    }

private:
    testing_support::TempDir dir_;
};

const GeneratedGame& game() {
    static const GeneratedGame generated;
    return generated;
}

void plainRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    const auto size = static_cast<std::size_t>(fs::file_size(path));
    const std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.get() + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done != size) throw std::runtime_error("short read of " + path);
    benchmark::DoNotOptimize(bytes.get());
}

// A client world of its own with the generated game's boot scene, as a new
// process has it; counts the first "Update" of each generation of the
// hot-update script.
class Client {
public:
    Client()
        : token_(base::Console::subscribe([this](const base::ConsoleMessage& message) {
              if (message.text.find(kFirstUpdate) != std::string::npos) ++firstUpdates_;
          })) {
        KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
        KSFramework::Log::LogLevel() = KSFramework::LogLevel::Error;
        // The Java side a player has: the crash-report SDK's class.
        java::defineCrashAgent(KSFramework::BuildSettings::Get("CrashReportClass"));
        engine::Settings& settings = engine_.settings();
        settings.platform = engine::Platform::WindowsPlayer;
        settings.applicationDataDirectory = game().root().string();
        settings.inAppDataDirectory = game().app().string();
        settings.persistentDataDirectory = game().documents().string();
    }
    ~Client() { base::Console::unsubscribe(token_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    KSFramework::Main& boot() {
        KSFramework::Main& main = KSFramework::BootScene::Build(engine_);
        stepUntilFirstUpdate(1);
        if (main.bootFailure()) throw std::runtime_error("the generated game did not boot");
        return main;
    }
    // Frames until the hot-update script of generation `generation` has
    // run its first "Update".
    void stepUntilFirstUpdate(int generation) {
        for (int frame = 0; firstUpdates_ < generation; ++frame) {
            if (frame == 100) throw std::runtime_error("the hot-update script never ran its \"Update\"");
            engine_.step(1.0 / 30.0);
        }
    }

private:
    base::World world_;
    base::WorldScope scope_{world_};
    std::size_t token_;
    int firstUpdates_ = 0;
    engine::Engine engine_;
};

// Every boot starts from an empty client world: its Lua environment and
// caches go with the last iteration's world.
void setUpProcess() {
    game();
    fs::create_directories(game().documents());
}

void BootVsRead(benchmark::State& state) {
    setUpProcess();
    const std::vector<std::string> files = game().bootFiles();
    Clock::duration ours{}, raw{};
    for (auto _ : state) {
        Client client;
        ::malloc_trim(0);
        const auto t0 = Clock::now();
        client.boot();
        const auto t1 = Clock::now();
        ::malloc_trim(0);
        const auto t2 = Clock::now();
        for (const std::string& file : files) plainRead(file);
        const auto t3 = Clock::now();
        ours += t1 - t0;
        raw += t3 - t2;
    }
    state.counters["ratio"] = seconds(raw) / seconds(ours);
    state.counters["boot_ms"] = seconds(ours) * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BootVsRead)->Unit(benchmark::kMillisecond);

void RestartVsBoot(benchmark::State& state) {
    const bool hotUpdate = state.range(0) == 1;
    setUpProcess();
    Clock::duration boot{}, restart{};
    for (auto _ : state) {
        Client client;
        ::malloc_trim(0);
        const auto t0 = Clock::now();
        KSFramework::Main& main = client.boot();
        const auto t1 = Clock::now();
        if (hotUpdate) main.FinishHotUpdate();
        else main.Restart();
        client.stepUntilFirstUpdate(2);
        const auto t2 = Clock::now();
        boot += t1 - t0;
        restart += t2 - t1;
    }
    state.counters["ratio"] = seconds(boot) / seconds(restart);
    state.counters["restart_ms"] = seconds(restart) * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(RestartVsBoot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

