// KcpGameRunTest — the kshost program runs a small game whose scripts own a
// KSFramework.KCPClient and talk to the kshost-server program in KCP mode.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "OutputOrder.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::expectAfter;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A real echo server is started first, its port is written into the game's Lua sources, and the
// game is packed and run against it. The output is searched from one match to the next, so
// connection, echoes and disconnection must appear in that order.
TEST(KcpGameRun, TheScriptsExchangeMessagesOverKcp) {
    testing_support::RunningProgram server(KS_SERVER_PROGRAM, {"--kcp", "--echo", "--packet-id", "7"});
    // The port is known only from this line, so it has to be read before the endpoint script can
    // be written. Searching with rfind from position 0 tests for a prefix.
    const std::string line = server.ReadLine(5s);
    const std::string prefix = "listening on 127.0.0.1 ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const std::string port = line.substr(prefix.size());

    testing_support::TempDir game;
    fs::copy(fs::path(KS_FIXTURES) / "kcpgame", game.path(), fs::copy_options::recursive);
    // This must precede packing, which takes Product as its source.
    game.write("Product/Lua/net/endpoint.lua", "return { host = \"127.0.0.1\", port = " + port + " }\n");
    const auto pack = testing_support::runProgram(
        KS_KSHOST, {"pack", (game.path() / "Product").string(), (game.path() / "app").string()}, 60);
    ASSERT_EQ(pack.status, 0) << pack.out;

    testing_support::TempDir documents;
    // Wall-clock frames: KCP's timers run on real time.
    const auto run = testing_support::runProgram(
        KS_KSHOST, {"run", game.path().string(), "--editor", "--frames", "90", "--data", documents.path().string()}, 60);
    ASSERT_EQ(run.status, 0) << run.out;
    std::size_t at = expectAfter(run.out, "kcp connected", 0);
    at = expectAfter(run.out, "WriteMessage: 32", at);
    // The two hex escapes are the UTF-8 bytes of é, so the echo must keep non-ASCII text intact.
    at = expectAfter(run.out, "kcp echo 7 greet 1 h\xc3\xa9llo over kcp", at);
    at = expectAfter(run.out, "kcp echo 7 bulk 2 20000 bytes", at);
    expectAfter(run.out, "kcp disconnected", at);
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
