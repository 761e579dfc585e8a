// LoopbackHttpServer — a real HTTP server on 127.0.0.1 at a free port, run on
// its own thread from construction to destruction; the test adds its
// handlers to server() before start().
#pragma once

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackHttpServer {
public:
    // One request per connection: stop() then never waits for an idle
    // keep-alive connection to time out.
    LoopbackHttpServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackHttpServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return server_; }

    // Binds and starts serving.  Returns once the accept loop runs: a stop()
    // that came before it would be lost and leave the loop running.
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running()) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw std::runtime_error("LoopbackHttpServer: the server did not start");
            std::this_thread::yield();
        }
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testing_support
