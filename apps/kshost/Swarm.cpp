// Swarm — one thread per client for the client's whole life, each running
// the client as `kshost run` does (runGame), so that every client is exactly
// a single run; the OS spreads the threads over the cores.  A client paced
// at its frame rate sleeps most of the time, so threads beyond the cores
// cost little.  A per-second summary runs on one more thread.
#include "Swarm.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "SwarmProbe.h"
#include "SwarmStats.h"
#include "boot/Main.h"
#include "platform/engine/SceneObject.h"

namespace kshost {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The key under which a client's scripts find its number in Main's data.
constexpr const char* clientKey = "swarm.client";

struct Outcome {
    bool failed = false;
    std::string reason;  // why it failed
};

class Swarm {
public:
    explicit Swarm(const SwarmOptions& options) : options_(options), stats_(openStats()) {
        for (std::size_t i = 0; i < options_.clients; ++i) {
            clients_.push_back(std::make_unique<SwarmClient>());
            clients_.back()->index = i;
        }
        outcomes_.resize(options_.clients);
    }

    int run(std::ostream& out) {
        const Clock::time_point start = Clock::now();
        {
            std::jthread summary([this](std::stop_token stop) { summarize(stop); });
            std::vector<std::jthread> threads;
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                const auto delay = std::chrono::duration<double>(options_.rampSeconds * static_cast<double>(i) /
                                                                 static_cast<double>(clients_.size()));
                const Clock::time_point at = start + std::chrono::duration_cast<Clock::duration>(delay);
                threads.emplace_back([this, i, at] {
                    std::this_thread::sleep_until(at);
                    runClient(i);
                });
            }
        }
        return report(out);
    }

private:
    std::ostream* openStats() {
        if (!options_.stats) return nullptr;
        if (*options_.stats == "-") return &std::cout;
        statsFile_.open(*options_.stats, std::ios::binary | std::ios::trunc);
        if (!statsFile_) throw std::invalid_argument("cannot write the stats file " + *options_.stats);
        return &statsFile_;
    }

    void runClient(std::size_t i) {
        SwarmClient& client = *clients_[i];
        Outcome& outcome = outcomes_[i];
        const fs::path documents = fs::path(*options_.client.data) / std::to_string(i);
        RunOptions run = options_.client;
        run.data = documents.string();
        std::optional<std::string> failure;
        int status = 0;
        ++running_;
        client.started = Clock::now();
        std::ofstream console;
        try {
            fs::create_directories(documents);
            console.open(documents / "console.log", std::ios::binary | std::ios::trunc);
            if (!console) throw std::runtime_error("cannot write " + (documents / "console.log").string());
            status = runGame(run, [this, &client](engine::SceneObject& tools) {
                // Before the boot: the scripts find their number from their first line on.
                (*KSFramework::Main::state()._dataCache)[clientKey] = std::to_string(client.index);
                tools.addComponent<SwarmProbe>(client, stats_);
            }, console);
        } catch (const std::exception& error) {
            failure = error.what();
        } catch (...) {
            failure = "an exception that is not a std::exception";
        }
        --running_;

        if (failure) {
            if (console) console << "[error] " << *failure << '\n';
            stats_.event(i, "failure", "\"error\":" + SwarmStats::quoted(*failure));
            outcome = {true, *failure};
        } else if (status != 0) {
            outcome = {true, "exit status " + std::to_string(status)};
        } else if (const std::uint64_t errors = client.errors; errors > 0) {
            outcome = {true, std::to_string(errors) + (errors == 1 ? " script error" : " script errors")};
        }
        stats_.event(i, "end",
                     "\"status\":" + std::to_string(failure ? 1 : status) + ",\"frames\":" +
                         std::to_string(client.frames.load()) + ",\"errors\":" + std::to_string(client.errors.load()));
    }

    // Once a second until the clients have ended: how many run, and the
    // frames all of them ran in that second.
    void summarize(std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::uint64_t before = 0;
        for (std::uint64_t second = 1;; ++second) {
            std::unique_lock lock(mutex);
            if (wake.wait_for(lock, stop, std::chrono::seconds(1), [&stop] { return stop.stop_requested(); })) return;
            const std::uint64_t frames = totalFrames();
            stats_.line("{\"kind\":\"second\",\"second\":" + std::to_string(second) + ",\"running\":" +
                        std::to_string(running_.load()) + ",\"fps\":" + std::to_string(frames - before) + "}");
            before = frames;
        }
    }

    std::uint64_t totalFrames() const {
        std::uint64_t frames = 0;
        for (const auto& client : clients_) frames += client->frames;
        return frames;
    }

    int report(std::ostream& out) const {
        std::size_t failed = 0;
        for (const Outcome& outcome : outcomes_) failed += outcome.failed ? 1 : 0;
        out << "clients  failed  frames\n"
            << std::left << std::setw(9) << clients_.size() << std::setw(8) << failed << totalFrames() << '\n';
        for (std::size_t i = 0; i < outcomes_.size(); ++i)
            if (outcomes_[i].failed) out << "client " << i << " failed: " << outcomes_[i].reason << '\n';
        out.flush();
        return failed > 0 ? 1 : 0;
    }

    const SwarmOptions& options_;
    std::ofstream statsFile_;
    SwarmStats stats_;
    std::vector<std::unique_ptr<SwarmClient>> clients_;
    std::vector<Outcome> outcomes_;
    std::atomic<std::size_t> running_{0};
};

}  // namespace

int runSwarm(const SwarmOptions& given, std::ostream& out) {
    // Every client moves the process into the game directory as it starts:
    // paths are taken where the user typed them, before any does.
    SwarmOptions options = given;
    RunOptions& client = options.client;
    client.game = fs::absolute(client.game).string();
    if (!fs::is_directory(client.game)) throw std::invalid_argument("no game directory at " + client.game);
    client.data = fs::absolute(client.data.value_or("kshost-swarm")).string();
    if (client.java) client.java = fs::absolute(*client.java).string();
    if (options.stats && *options.stats != "-") options.stats = fs::absolute(*options.stats).string();
    return Swarm(options).run(out);
}

}  // namespace kshost
