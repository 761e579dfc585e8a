// StaticServerUpdateRunTest — a packed release is a hot-update release for
// any static file server: the sample game's hot-update script takes the
// sample from version 1 to version 2 (the build packs it into the sample's
// hotupdate/) served by `python3 -m http.server` on loopback, and restarts
// into it.  The gate configuration stays the deployment's own.
#include <gmock/gmock.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::HasSubstr;
using testing_support::RunningProgram;
using testing_support::TempDir;

// A port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

// Reads `program` up to a line holding `text` within `seconds`; what it read
// is added to `transcript`.
bool awaitLine(RunningProgram& program, const std::string& text, int seconds, std::string& transcript) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        const std::string line = program.ReadLine(std::chrono::milliseconds(100));
        if (!line.empty()) transcript += line + "\n";
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(StaticServerUpdateRun, TheSampleUpdatesFromAPackedReleaseOnAStaticServer) {
    const fs::path release = fs::path(KS_SAMPLE_GAME) / "hotupdate";
    ASSERT_TRUE(fs::exists(release / "files.txt")) << "the pack writes the release's file list";
    const int port = freeLoopbackPort();
    ASSERT_NE(port, 0);
    RunningProgram server("python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                      release.string(), std::to_string(port)});
    std::string serverLog;
    ASSERT_TRUE(awaitLine(server, "Serving HTTP", 10, serverLog)) << serverLog;
    gameserver::GameServer game({.address = "127.0.0.1", .port = 0});

    // The sample deployed with a gate configuration naming both servers.
    TempDir deployed, documents;
    fs::copy(fs::path(KS_SAMPLE_GAME) / "app", deployed.path() / "app", fs::copy_options::recursive);
    const fs::path config = deployed.path() / "app" / "config.json";
    nlohmann::json gate = nlohmann::json::parse(TempDir::read(config));
    gate["Develop"]["Hotupdate"] = "http://127.0.0.1:" + std::to_string(port);
    gate["Develop"]["Game"] = "127.0.0.1:" + std::to_string(game.port());
    std::ofstream(config, std::ios::trunc) << gate.dump();

    RunningProgram client(KS_KSHOST,
                          {"run", deployed.path().string(), "--data", documents.path().string(), "--fast"});
    std::string transcript;
    const bool started = awaitLine(client, "Init: the sample game 2.0.0 starts", 30, transcript);
    EXPECT_EQ(client.Stop(), 0) << transcript;
    ASSERT_TRUE(started) << transcript;
    EXPECT_THAT(transcript, HasSubstr("HotUpdate: running version 1.0.0; asking http://127.0.0.1:" +
                                      std::to_string(port) + " for updates"));
    EXPECT_THAT(transcript, HasSubstr("HotUpdate: the update is written; handing over"));

    EXPECT_EQ(TempDir::read(documents.path() / "version.txt"), TempDir::read(release / "version.txt"));
    EXPECT_FALSE(fs::exists(documents.path() / "config.json")) << "the deployment keeps its gate configuration";
    EXPECT_FALSE(fs::exists(documents.path() / "files.txt"));
    server.Stop();
}

}  // namespace
