// GameServerProgramTest — the kshost-server program: it reports the port it
// took and echoes messages back to a real client until it is told to stop.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"
#include "support/ProgramRun.h"

namespace KSFramework {
namespace {

using namespace std::chrono_literals;

// The program running with `args`; its standard output is readable line by
// line.  Stopped with SIGTERM when the object goes away.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        try {
            pid_ = testing_support::spawnProgram(KS_SERVER_PROGRAM, args, fds[1], -1);
        } catch (...) {
            close(fds[0]);
            close(fds[1]);
            throw;
        }
        close(fds[1]);
        out_ = fds[0];
    }

    ~ServerProcess() {
        if (pid_ > 0) Stop();
        close(out_);
    }

    // One line of output, or "" when none comes within `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char c;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return "";
    }

    // Sends SIGTERM and returns the exit status, or -1 if it did not end in time.
    int Stop() {
        kill(pid_, SIGTERM);
        int status = 0;
        const bool ended = nettest::waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

TEST(GameServerProgram, ReportsItsPortAndEchoes) {
    ServerProcess server({"--port", "0", "--echo", "--packet-id", "44"});
    const std::string line = server.ReadLine(nettest::kWait);
    const std::string prefix = "listening on 127.0.0.1 ";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    ASSERT_GT(port, 0);

    NetworkManager::CleanNetEvents();
    SocketClient client;
    client.ConnectServer("127.0.0.1", port);
    ASSERT_EQ(nettest::nextEvent(), ConnEvent::Connected);
    client.WriteMessage(base::Bytes{4, 5}, "echo me", 9);
    const auto messages = nettest::nextMessages(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].PacketId, 44);
    EXPECT_EQ(messages[0].MsgName, "echo me");
    EXPECT_EQ(messages[0].ReqId, 9);
    EXPECT_EQ(messages[0].Data, (base::Bytes{4, 5}));
    client.Close(false);
    EXPECT_EQ(server.Stop(), 0);
    NetworkManager::CleanNetEvents();
}

TEST(GameServerProgram, RefusesAnAddressThatIsNotLoopback) {
    ServerProcess server({"--host", "0.0.0.0"});
    EXPECT_EQ(server.ReadLine(500ms), "");
    EXPECT_NE(server.Stop(), 0);
}

}  // namespace
}  // namespace KSFramework
