// GameServerProgramTest — the kshost-server program: it reports the port it
// took and echoes messages back to a real client until it is told to stop.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/KCPClient.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"
#include "support/ProgramRun.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;

// The server program with `args`.
class ServerProcess : public testing_support::RunningProgram {
public:
    explicit ServerProcess(const std::vector<std::string>& args) : RunningProgram(KS_SERVER_PROGRAM, args) {}
};

TEST(GameServerProgram, ReportsItsPortAndEchoes) {
    // Port 0 lets the system pick a free port, so the number has to be read back from the
    // program's first line before a client can connect.
    ServerProcess server({"--port", "0", "--echo", "--packet-id", "44"});
    const std::string line = server.ReadLine(nettest::kWait);
    const std::string prefix = "listening on 127.0.0.1 ";
    // Searching backwards from position 0 can match nowhere but at the start, so this is a
    // starts-with check. It has to pass before `substr` and `stoi` cut the port out of the line.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    SocketClient client;
    client.ConnectServer("127.0.0.1", port);
    ASSERT_EQ(nettest::nextEvent(), ConnEvent::Connected);
    client.WriteMessage(base::Bytes{4, 5}, "echo me", 9);
    const auto messages = nettest::nextMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    // The packet id is the 44 given on the command line; the client passed just the data, the name
    // and the request id 9, which come back unchanged.
    EXPECT_EQ(messages[0].PacketId, 44);
    EXPECT_EQ(messages[0].MsgName, "echo me");
    EXPECT_EQ(messages[0].ReqId, 9);
    EXPECT_EQ(messages[0].Data, (base::Bytes{4, 5}));
    client.Close(false);
    EXPECT_EQ(server.Stop(), 0);
}

TEST(GameServerProgram, EchoesOverKcpWithTheKcpFlag) {
    ServerProcess server({"--kcp", "--echo", "--packet-id", "45"});
    const std::string line = server.ReadLine(nettest::kWait);
    const std::string prefix = "listening on 127.0.0.1 ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;

    KCPClient client;
    client.OnRegister();
    client.ConnectServer("127.0.0.1", std::stoi(line.substr(prefix.size())));
    ASSERT_EQ(nettest::nextEvent(), ConnEvent::Connected);
    client.WriteMessage(base::Bytes{6}, "over kcp", 3);
    std::vector<Message> messages;
    // KCP messages reach the queue from inside `Update`, so the waiting condition has to drive the
    // client itself. A plain wait on the queue would see nothing arrive.
    ASSERT_TRUE(nettest::waitUntil([&] {
        client.Update();
        while (auto m = NetworkManager::queues().mEvents.TryDequeue()) messages.push_back(std::move(*m));
        return !messages.empty();
    }));
    EXPECT_EQ(messages[0].PacketId, 45);
    EXPECT_EQ(messages[0].MsgName, "over kcp");
    EXPECT_EQ(messages[0].Data, base::Bytes{6});
    client.OnRemove();
    EXPECT_EQ(server.Stop(), 0);
}

TEST(GameServerProgram, HelpListsTheKcpFlag) {
    const auto help = testing_support::runProgram(KS_SERVER_PROGRAM, {"--help"}, 10);
    EXPECT_EQ(help.status, 0) << help.out;
    EXPECT_NE(help.out.find("--kcp"), std::string::npos) << help.out;
}

TEST(GameServerProgram, RefusesAnAddressThatIsNotLoopback) {
    ServerProcess server({"--host", "0.0.0.0"});
    EXPECT_EQ(server.ReadLine(500ms), "");
    EXPECT_NE(server.Stop(), 0);
}

}  // namespace
}  // namespace KSFramework
