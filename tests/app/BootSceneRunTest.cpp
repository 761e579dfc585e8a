// BootSceneRunTest — `kshost run` builds the boot scene with the network
// manager: a game script connects to the game server on loopback, sends and
// receives, posts over HTTP and runs host routines on components.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the sample game's sources with this test's scripts and a
// template without components, packed into app/ by the program itself.
fs::path makeGame(const testing_support::TempDir& dir, int gamePort, int httpPort) {
    const fs::path game = dir.path() / "bootgame";
    fs::create_directories(game);
    fs::copy(KS_SAMPLE_SOURCE, game / "Product", fs::copy_options::recursive);
    fs::copy(KS_FIXTURES "/app/bootscene", game / "Product",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ofstream(game / "ports.lua") << "return { game = " << gamePort << ", http = " << httpPort << " }\n";
    const auto pack = testing_support::runProgram(KS_KSHOST, {"pack", (game / "Product").string(), (game / "app").string()}, 60);
    EXPECT_EQ(pack.status, 0) << pack.out;
    return game;
}

TEST(BootSceneRun, AGameScriptConnectsSendsReceivesAndRunsRoutines) {
    gameserver::GameServer::Options options;
    options.echo = true;
    gameserver::GameServer gameServer(options);
    testing_support::LoopbackHttpServer web;
    web.server().Post("/form", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("form " + request.body, "text/plain");
    });
    web.server().Post("/upload", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(R"({"code":40001,"player":")" + request.get_file_value("player_id").content + "\"}",
                             "application/json");
    });
    web.start();

    testing_support::TempDir dir;
    const fs::path game = makeGame(dir, gameServer.port(), web.port());
    const auto run = testing_support::runProgram(
        KS_KSHOST, {"run", game.string(), "--editor", "--frames", "900", "--data", (dir.path() / "data").string()}, 60);
    ASSERT_EQ(run.status, 0) << run.out;

    for (const char* line : {"boot: network manager true", "boot: OnConnect", "boot: OnSocket Ping 7 ping-payload",
                             "boot: Post [] form a=1&b=2", R"(boot: upload [] {"code":40001,"player":"42"})",
                             "boot: upload running true", "boot: prefab cached true", "boot: second start refused true"})
        EXPECT_NE(run.out.find(line), std::string::npos) << "missing \"" << line << "\" in:\n" << run.out;
    EXPECT_EQ(run.out.find("stopped upload called back"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
    EXPECT_EQ(gameServer.WaitForMessages(1, std::chrono::seconds(1)).size(), 1u);
}

}  // namespace
