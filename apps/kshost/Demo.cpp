// Demo — deployment, servers, the run and its summary.
#include "Demo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "DemoDriver.h"
#include "GameRun.h"
#include "GameServer.h"
#include "Quantities.h"
#include "UpdateServer.h"
#include "base/Text.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/SceneObject.h"

namespace kshost {
namespace {

namespace fs = std::filesystem;

// Plays the sample game once against two servers in this process and prints what happened. runDemo
// checks the sample, clears the output directory, starts the servers, writes their addresses into
// a deployed copy and runs that copy with a DemoDriver added. The driver is given pointers to the
// servers and to a report, and the summary is drawn from these and from the files the run left.
// The order matters: the ports are known only once the servers exist, and the sound file is read
// after the run.
constexpr const char* kLoopback = "127.0.0.1";
// Marks a directory as a demo's output, which a later demo may replace.
constexpr const char* kMarker = ".kshost-demo";
constexpr std::chrono::seconds kTimeLimit{60};
// Smoother than the boot's 30, as a player would see it on a phone.
constexpr int kFps = 60;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // This one test also covers a file that could not be opened, since output to such a stream
    // leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The built sample beside the program: <build>/apps/kshost/kshost and
// <build>/examples/sample.
fs::path defaultGame() {
    // The link is resolved to the real program file, then three steps up drop the file name,
    // kshost and apps: /b/apps/kshost/kshost gives /b/examples/sample.
    return fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "examples" / "sample";
}

// An empty output directory, made or emptied; never one that holds files
// of anything but an earlier demo.
void prepareOut(const fs::path& out) {
    if (fs::exists(out)) {
        if (!fs::is_directory(out)) throw std::runtime_error(out.string() + " is not a directory");
        // An empty directory needs no marker. This test must stay ahead of remove_all, which
        // deletes whatever the directory holds.
        if (!fs::is_empty(out) && !fs::exists(out / kMarker))
            throw std::runtime_error(out.string() + " holds files that are not an earlier demo's; give --out another directory");
        fs::remove_all(out);
    }
    fs::create_directories(out);
    // Written at once, before anything else goes in, so that a demo which fails later still leaves
    // a directory the next one may replace.
    writeText(out / kMarker, "kshost demo output; the next demo replaces this directory\n");
}

// The sample's in-app files with a gate configuration that names the
// servers of this run, in the stage the in-app "stage" file names.
void deploy(const fs::path& game, const fs::path& target, const std::string& updateUrl, const std::string& gameServer) {
    fs::create_directories(target);
    fs::copy(game / "app", target / "app", fs::copy_options::recursive);
    if (fs::exists(game / "settings.json")) fs::copy_file(game / "settings.json", target / "settings.json");
    const fs::path config = target / "app" / "config.json";
    nlohmann::json json = nlohmann::json::parse(readText(config));
    // The name is trimmed because a line end left in it would select a different key in the JSON.
    const std::string stage = fs::exists(target / "app" / "stage") ? base::trimmed(readText(target / "app" / "stage")) : "Develop";
    // Indexing creates a stage or key that is absent and leaves the stage's other settings alone.
    // Only the deployed copy is changed, not the built sample.
    json[stage]["Hotupdate"] = updateUrl;
    json[stage]["Game"] = gameServer;
    writeText(config, json.dump(2) + "\n");
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", value);
    return text;
}

// How long the mix runs, and how much of it is not silence (counted in
// hundredths of a second).
struct MixFacts {
    double seconds = 0;
    double audible = 0;
};

MixFacts mixFacts(const fs::path& wav) {
    const std::string bytes = readText(wav);
    const auto clip = engine::AudioClip::decode(
        "mix", std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const std::span<const float> samples = clip->data();
    // A hundredth of a second over all channels: 44,100 Hz in stereo gives 441 * 2 = 882 samples.
    const std::size_t window = static_cast<std::size_t>(clip->frequency() / 100) * clip->channels();
    MixFacts facts{clip->length(), 0};
    for (std::size_t at = 0; at < samples.size(); at += window) {
        const auto piece = samples.subspan(at, std::min(window, samples.size() - at));
        // One sample beyond the threshold makes the whole window count, and a shorter last window
        // adds a full 0.01 as well. Fifty such windows make 0.5 s.
        if (std::any_of(piece.begin(), piece.end(), [](float s) { return std::fabs(s) > 1e-3f; })) facts.audible += 0.01;
    }
    return facts;
}

// The window line's wording is fixed except for the status; runDemo gets here only when the driver
// has left stuckAt empty.
void printSummary(const DemoReport& report, const std::string& before, const std::string& after,
                  const gameserver::UpdateServer& update, const gameserver::GameServer& server, const MixFacts& mix,
                  const fs::path& screenshot, const fs::path& wav) {
    std::cout << "demo: summary\n"
              << "  update      " << before << " -> " << after << ": " << report.filesDownloaded << " of "
              << counted(update.files().size(), "file") << " (" << sizeText(report.bytesDownloaded) << ") downloaded from "
              << update.url() << "\n"
              << "  restart     " << (report.restarted ? "into the downloaded version" : "none") << "\n"
              << "  game        logged in at " << kLoopback << ":" << server.port() << "; "
              << report.messagesAnswered << " messages answered in gzip frames\n"
              << "  window      MainWin, start clicked, status \"" << report.status << "\"\n"
              << "  audio       " << seconds(mix.seconds) << " mixed, sound in " << seconds(mix.audible)
              << " (the theme and the click)\n"
              << "  run         " << report.frames << " frames in " << seconds(report.seconds) << " at " << report.fps
              << " frames a second\n"
              << "  screenshot  " << screenshot.string() << "\n"
              << "  audio file  " << wav.string() << std::endl;
}

}  // namespace

int runDemo(const DemoOptions& options) {
    const fs::path game = fs::absolute(options.game ? fs::path(*options.game) : defaultGame());
    const fs::path out = fs::absolute(options.out.value_or("kshost-demo"));
    // Checked before prepareOut, so a wrong --game leaves the output of an earlier demo in place.
    for (const char* part : {"app", "hotupdate"})
        if (!fs::is_directory(game / part))
            throw std::runtime_error("no built sample game at " + game.string() + " (it needs app/ and hotupdate/; " +
                                     "build the sample_game target)");
    prepareOut(out);

    // Both servers, like the report below, are locals that outlive runGame, which the driver's
    // pointers to them depend on.
    gameserver::UpdateServer update(game / "hotupdate", kLoopback);
    gameserver::GameServer server({.address = kLoopback, .port = 0, .echo = true, .echoPacketId = 2, .echoGzip = true});
    const fs::path deployed = out / "sample";
    deploy(game, deployed, update.url(), std::string(kLoopback) + ":" + std::to_string(server.port()));
    std::cout << "demo: the sample game deployed to " << deployed.string() << "; update server " << update.url()
              << ", game server " << kLoopback << ":" << server.port() << std::endl;

    RunOptions run;
    run.game = deployed.string();
    run.data = (out / "documents").string();
    run.audioOut = (out / "demo.wav").string();
    run.fps = kFps;
    const fs::path screenshot = out / "screenshot.png";
    DemoReport report;
    const int status = runGame(run, [&](engine::SceneObject& tools) {
        tools.addComponent<DemoDriver>(DemoDriver::Servers{&update, &server}, screenshot.string(), kTimeLimit, &report);
    });
    // Tested before the summary, which would otherwise describe steps that were not reached.
    if (!report.stuckAt.empty())
        throw std::runtime_error("the demo did not finish within " + std::to_string(kTimeLimit.count()) +
                                 " s; it was at: " + report.stuckAt);

    const std::string before = base::trimmed(readText(deployed / "app" / "version.txt"));
    const fs::path downloaded = out / "documents" / "version.txt";
    // Without a downloaded version file the old version is shown on both sides of the arrow.
    const std::string after = fs::exists(downloaded) ? base::trimmed(readText(downloaded)) : before;
    printSummary(report, before, after, update, server, mixFacts(out / "demo.wav"), screenshot, out / "demo.wav");
    return status;
}

}  // namespace kshost
