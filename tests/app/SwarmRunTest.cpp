// SwarmRunTest — `kshost swarm` through the program: many clients of one
// game in one process, each with its own document directory and console,
// each a single run; one failing client fails the swarm and no other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameDirectory.h"
#include "GameServer.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a missing console or stats
// file shows up as a failed comparison in the calling test.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The final newline adds no empty entry: "a\nb\n" gives two lines, and empty text gives none.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The output with the log lines' wall-clock times taken out.
std::string withoutTimes(const std::string& output) {
    // Matches a time such as [12:34:56.7890], with exactly four digits after the point. Everything
    // else in two compared outputs must be equal to the byte.
    static const std::regex time(R"(\[\d\d:\d\d:\d\d\.\d{4}\])");
    return std::regex_replace(output, time, "[time]");
}

// The clients that have a stats line of `kind`, by number; a client listed
// twice is a test failure.
std::set<int> clientsWith(const std::vector<std::string>& stats, const std::string& kind) {
    // Anchored at the start, so "client" and "kind" must be the first two members, in this order.
    // Lines of another shape, such as the summary table when the stats share the standard output,
    // are skipped. The "re" delimiter is needed because the pattern itself holds a parenthesis
    // followed by a quote, which would end a plain raw string.
    static const std::regex client(R"re(^\{"client":(\d+),"kind":"([a-z]+)")re");
    std::set<int> found;
    for (const std::string& line : stats) {
        std::smatch match;
        if (!std::regex_search(line, match, client) || match[2] != kind) continue;
        // insert reports false for a number already in the set. This has to be an EXPECT: a fatal
        // ASSERT returns without a value and does not compile in a function that returns a set.
        EXPECT_TRUE(found.insert(std::stoi(match[1])).second) << "twice: " << line;
    }
    return found;
}

// Clients are numbered from 0, so a count of 3 gives 0, 1 and 2.
std::set<int> allClients(int count) {
    std::set<int> all;
    for (int i = 0; i < count; ++i) all.insert(i);
    return all;
}

// The reference run has the same game, frame count and --fast as the swarm; a change to one
// command line must be made to the other, or the consoles no longer match.
TEST(SwarmRun, TwentyClientsOfTheSampleEachRunAsASingleRunDoes) {
    testing_support::TempDir single, data;
    const auto reference = testing_support::runProgram(
        KS_KSHOST, {"run", KS_SAMPLE_GAME, "--frames", "60", "--fast", "--data", single.path().string()}, 60);
    ASSERT_EQ(reference.status, 0) << reference.out;
    const fs::path statsFile = data.path() / "stats.jsonl";

    // The stats go to a file here, not to "-", which leaves the summary alone on the output and
    // lets it be compared as a whole.
    const auto swarm = testing_support::runProgram(KS_KSHOST,
                                                   {"swarm", KS_SAMPLE_GAME, "--clients", "20", "--fast", "--frames",
                                                    "60", "--data", data.path().string(), "--stats", statsFile.string()},
                                                   120);

    ASSERT_EQ(swarm.status, 0) << swarm.out;
    // 20 clients of 60 frames each make 1200 frames.
    EXPECT_EQ(swarm.out, "clients  failed  frames\n20       0       1200\n") << "no client writes to the output";
    for (int i = 0; i < 20; ++i) {
        const fs::path documents = data.path() / std::to_string(i);
        EXPECT_TRUE(fs::is_directory(documents / "cache")) << i;
        // Only the times are taken out, so a console line naming the document directory, which is
        // different for each client, would fail this.
        EXPECT_EQ(withoutTimes(readFile(documents / "console.log")), withoutTimes(reference.out)) << "client " << i;
    }
    const std::vector<std::string> stats = linesOf(readFile(statsFile));
    EXPECT_EQ(clientsWith(stats, "boot"), allClients(20));
    EXPECT_EQ(clientsWith(stats, "end"), allClients(20));
    EXPECT_TRUE(clientsWith(stats, "error").empty());
    for (const std::string& line : stats) {
        EXPECT_TRUE(line.starts_with('{') && line.ends_with('}')) << line;
        if (line.find("\"kind\":\"end\"") != std::string::npos) {
            // The three members are matched as one string, so their order and spacing are part of
            // the format under test.
            EXPECT_NE(line.find("\"status\":0,\"frames\":60,\"errors\":0"), std::string::npos) << line;
        }
        if (line.find("\"kind\":\"boot\"") != std::string::npos) {
            // The boot time varies from run to run, so only its form is checked: whole
            // milliseconds, as the last member of the line.
            EXPECT_TRUE(std::regex_search(line, std::regex(R"re("ms":\d+\}$)re"))) << line;
        }
    }
}

// Each client prints its number; the one the game names fails in its first
// update, once.
constexpr const char* numberedScript = R"(
local HotUpdate = {}
HotUpdate.__index = HotUpdate
function HotUpdate.New(behaviour) return setmetatable({ frames = 0 }, HotUpdate) end
function HotUpdate:Start()
    self.client = KSFramework.Main.Instance:GetData("swarm.client")
    print("swarm client " .. self.client)
end
function HotUpdate:Update()
    self.frames = self.frames + 1
    if self.frames == 1 and self.client == "2" then error("client " .. self.client .. " gives up") end
end
return HotUpdate
)";

TEST(SwarmRun, AFailingClientFailsTheSwarmWhileTheOthersFinish) {
    app_testing::GameDirectory game;
    // Must be written before pack(), since the swarm runs the packed game.
    std::ofstream(game.source() / "Lua" / "hotupdate" / "hotupdate.lua") << numberedScript;
    game.pack();
    const fs::path data = game.documents();

    // With "--stats -" the stats lines and the summary share the standard output. Streams::Apart
    // keeps the error stream out of the text that is parsed.
    const auto swarm = testing_support::runProgram(
        KS_KSHOST,
        {"swarm", game.root().string(), "--clients", "4", "--fast", "--frames", "30", "--ramp", "0.3", "--data",
         data.string(), "--stats", "-"},
        60, testing_support::Streams::Apart);

    EXPECT_EQ(swarm.status, 1) << swarm.out << swarm.err;
    const std::vector<std::string> stats = linesOf(swarm.out);
    EXPECT_EQ(clientsWith(stats, "boot"), allClients(4));
    // The script raises its error in frame 1 only, so client 2 has a single error line; a second
    // one would be reported by clientsWith as a duplicate.
    EXPECT_EQ(clientsWith(stats, "error"), std::set<int>{2});
    for (const std::string& line : stats) {
        if (line.find("\"kind\":\"end\"") != std::string::npos) {
            EXPECT_NE(line.find("\"frames\":30"), std::string::npos) << "every client ran to its end: " << line;
        }
    }
    // The failed client's frames count too: 4 clients of 30 frames make 120.
    EXPECT_NE(swarm.out.find("clients  failed  frames\n4        1       120\n"), std::string::npos) << swarm.out;
    EXPECT_NE(swarm.out.find("client 2 failed: 1 script error"), std::string::npos) << swarm.out;
    for (int i = 0; i < 4; ++i) {
        const std::string console = readFile(data / std::to_string(i) / "console.log");
        // Ties the number the script gets from "swarm.client" to the name of the client's
        // directory.
        EXPECT_NE(console.find("swarm client " + std::to_string(i) + "\n"), std::string::npos) << console;
        // Compares two truth values, so it requires the error text in client 2's console and
        // forbids it in the others.
        EXPECT_EQ(console.find("gives up") != std::string::npos, i == 2) << "client " << i << ":\n" << console;
    }
}

// A failed boot leaves a "failure" and an "end" line but no "boot" line, whereas a script error
// after the boot, as in the test above, leaves "boot", "error" and "end".
TEST(SwarmRun, FailedBootsAreFailuresWithTheirErrors) {
    testing_support::TempDir data;
    // The sample has no bundles for this platform: every client's boot fails.
    const auto swarm = testing_support::runProgram(KS_KSHOST,
                                                   {"swarm", KS_SAMPLE_GAME, "--clients", "3", "--fast", "--platform",
                                                    "IPhonePlayer", "--data", data.path().string(), "--stats", "-"},
                                                   60, testing_support::Streams::Apart);

    EXPECT_EQ(swarm.status, 1) << swarm.out << swarm.err;
    const std::vector<std::string> stats = linesOf(swarm.out);
    EXPECT_TRUE(clientsWith(stats, "boot").empty()) << swarm.out;
    EXPECT_EQ(clientsWith(stats, "failure"), allClients(3)) << swarm.out;
    EXPECT_EQ(clientsWith(stats, "end"), allClients(3)) << swarm.out;
    // The match stops before the frame total, which this test leaves open.
    EXPECT_NE(swarm.out.find("clients  failed  frames\n3        3       "), std::string::npos) << swarm.out;
    for (int i = 0; i < 3; ++i) {
        const std::string console = readFile(data.path() / std::to_string(i) / "console.log");
        // rfind with position 0 is a starts-with test: the boot error has to open the console's
        // last line.
        EXPECT_EQ(app_testing::lastLine(console).rfind("[error] the boot failed: ", 0), 0u) << console;
        EXPECT_NE(console.find("Bundles/iOS/iOS"), std::string::npos) << console;
        EXPECT_NE(swarm.out.find("client " + std::to_string(i) + " failed: the boot failed: "), std::string::npos)
            << swarm.out;
    }
}

// Each client connects to the game server at once and closes the connection
// in its frame 40.
std::string connectingScript(int port) {
    return R"(
local HotUpdate = {}
HotUpdate.__index = HotUpdate
function HotUpdate.New(behaviour) return setmetatable({ frames = 0 }, HotUpdate) end
function HotUpdate:Start() KSFramework.NetworkManager.Instance:ConnectServer("127.0.0.1", )" +
           std::to_string(port) + R"() end
function HotUpdate:Update()
    self.frames = self.frames + 1
    if self.frames == 40 then KSFramework.NetworkManager.Instance:Close() end
end
return HotUpdate
)";
}

TEST(SwarmRun, EachClientsConnectAndDisconnectAreInTheStats) {
    // Made before the script, which needs its port, and alive until the test ends, so it outlasts
    // the swarm.
    gameserver::GameServer server(gameserver::GameServer::Options{});
    app_testing::GameDirectory game;
    std::ofstream(game.source() / "Lua" / "hotupdate" / "hotupdate.lua") << connectingScript(server.port());
    fs::create_directories(game.source() / "Lua" / "net");
    // The handlers do nothing, so the connect and disconnect lines in the stats cannot come from
    // the script.
    std::ofstream(game.source() / "Lua" / "net" / "network.lua")
        << "return { OnConnect = function() end, OnSocket = function() end, OnDisconnect = function() end }\n";
    game.pack();

    // Paced, so that the connections come up long before frame 40.
    const auto swarm = testing_support::runProgram(KS_KSHOST,
                                                   {"swarm", game.root().string(), "--clients", "3", "--fps", "100",
                                                    "--frames", "60", "--data", game.documents().string(), "--stats",
                                                    "-"},
                                                   60, testing_support::Streams::Apart);

    EXPECT_EQ(swarm.status, 0) << swarm.out << swarm.err;
    const std::vector<std::string> stats = linesOf(swarm.out);
    EXPECT_EQ(clientsWith(stats, "connect"), allClients(3)) << swarm.out;
    EXPECT_EQ(clientsWith(stats, "disconnect"), allClients(3)) << swarm.out;
    for (const std::string& line : stats) {
        if (line.find("\"kind\":\"disconnect\"") != std::string::npos) {
            // The closing brace makes the frame the last member and keeps a number such as 400
            // from matching. At 100 frames a second, frame 40 comes about 0.4 seconds into the
            // run.
            EXPECT_NE(line.find("\"frame\":40}"), std::string::npos) << "seen in the frame that closed: " << line;
        }
    }
}

// The options are what follows "swarm" on the command line; the message is what must follow
// "kshost: " in the output.
struct BadSwarm {
    std::vector<std::string> options;
    std::string message;
};

class SwarmUsage : public testing::TestWithParam<BadSwarm> {};

TEST_P(SwarmUsage, IsRefusedWithItsReason) {
    std::vector<std::string> arguments{"swarm"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const auto run = testing_support::runProgram(KS_KSHOST, arguments, 30);
    // Status 2 marks a command line that is refused; a swarm that was accepted but failed gives 1,
    // as in the tests above.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("kshost: " + GetParam().message), std::string::npos) << run.out;
}

// A count of 0 gets the same message as a missing --clients, while -3 is refused as no whole
// number.
INSTANTIATE_TEST_SUITE_P(
    Options, SwarmUsage,
    testing::Values(BadSwarm{{KS_SAMPLE_GAME}, "swarm needs --clients N, at least 1"},
                    BadSwarm{{KS_SAMPLE_GAME, "--clients", "0"}, "swarm needs --clients N, at least 1"},
                    BadSwarm{{"--clients", "3"}, "swarm needs a game directory"},
                    BadSwarm{{KS_SAMPLE_GAME, "--clients", "-3"}, "--clients takes a whole number of clients"},
                    BadSwarm{{KS_SAMPLE_GAME, "--clients", "2", "--fps", "0"}, "--fps takes a whole number of frames a second from 1 to 1000, not \"0\""},
                    BadSwarm{{KS_SAMPLE_GAME, "--clients", "2", "--ramp", "soon"},
                             "--ramp takes a number of seconds, not \"soon\""},
                    BadSwarm{{KS_SAMPLE_GAME, "--clients", "2", "--input", "x"}, "unknown option \"--input\""}));

TEST(SwarmRun, NoGameDirectoryEndsBeforeAnyClientStarts) {
    testing_support::TempDir data;
    const auto run = testing_support::runProgram(
        KS_KSHOST, {"swarm", (data.path() / "none").string(), "--clients", "3", "--data", data.path().string()}, 30);
    // The command line itself is well formed, so a missing game directory gives 1 and not the
    // usage status 2.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("no game directory at"), std::string::npos) << run.out;
    // Clients are numbered from 0 and keep their files under their number, so a client that had
    // started would have left this directory.
    EXPECT_FALSE(fs::exists(data.path() / "0")) << "no client started";
}

}  // namespace
