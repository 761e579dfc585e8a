// GoInteropTest — our link against an echo peer built on an independent KCP
// implementation, directly and through the lossy relay, with the client's
// settings on both sides.  The peer may cut a large write into several
// messages, so what comes back is compared as one byte stream.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <asio/ip/address.hpp>
#include <asio/ip/udp.hpp>

#include "UdpRelay.h"
#include "platform/kcp/Link.h"
#include "support/ProgramRun.h"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// The Go echo peer, listening on the port it reports.
class GoEcho {
public:
    GoEcho() : process_(KS_GO_ECHO, {"60"}) {
        const std::string line = process_.ReadLine(10s);
        if (line.rfind("listening ", 0) != 0) throw std::runtime_error("the Go peer did not start: " + line);
        port_ = static_cast<std::uint16_t>(std::stoi(line.substr(10)));
    }
    std::uint16_t port() const { return port_; }

private:
    testing_support::RunningProgram process_;
    std::uint16_t port_ = 0;
};

class GoInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(KS_GO_ECHO).empty()) GTEST_SKIP() << "Go is not installed: the independent KCP peer cannot be built";
    }

    // Sends `messages` one by one as the window allows and reads the echo
    // until it is as long as everything sent, or 20 seconds pass.
    static Bytes roundTrip(kcp::Link& link, const std::vector<Bytes>& messages) {
        std::size_t total = 0;
        for (const Bytes& m : messages) total += m.size();
        Bytes echoed;
        std::size_t next = 0;
        std::uint8_t buffer[8192];
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (echoed.size() < total && std::chrono::steady_clock::now() < deadline) {
            link.update();
            while (next < messages.size() && link.send(messages[next]) > 0) ++next;
            const int n = link.receive(buffer);
            if (n > 0) echoed.insert(echoed.end(), buffer, buffer + n);
            else std::this_thread::sleep_for(1ms);
        }
        return echoed;
    }

    static std::vector<Bytes> sampleMessages() {
        std::vector<Bytes> messages;
        std::mt19937 random(5);
        for (std::size_t size : {1, 10, 1375, 1376, 1377, 8192, 20000, 44032, 3})
            messages.push_back([&] {
                Bytes m(size);
                for (auto& byte : m) byte = static_cast<std::uint8_t>(random());
                return m;
            }());
        return messages;
    }

    static Bytes concatenated(const std::vector<Bytes>& messages) {
        Bytes all;
        for (const Bytes& m : messages) all.insert(all.end(), m.begin(), m.end());
        return all;
    }
};

TEST_F(GoInterop, TheIndependentPeerEchoesEveryByteInOrder) {
    GoEcho peer;
    kcp::Link link;
    link.connect("127.0.0.1", peer.port());
    const auto messages = sampleMessages();
    EXPECT_EQ(roundTrip(link, messages), concatenated(messages));
    EXPECT_EQ(link.droppedDatagrams(), 0u);
}

TEST_F(GoInterop, TheIndependentPeerEchoesThroughALossyPath) {
    GoEcho peer;
    gameserver::UdpRelay relay(asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), peer.port()),
                               {.dropRate = 0.1, .duplicateRate = 0.05, .reorderRate = 0.05, .seed = 9});
    kcp::Link link;
    link.connect("127.0.0.1", relay.port());
    const auto messages = sampleMessages();
    EXPECT_EQ(roundTrip(link, messages), concatenated(messages));
    EXPECT_GT(relay.dropped(), 0u);
}

}  // namespace
