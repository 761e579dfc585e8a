// SwarmProbe — the swarm's view into one running client, on its tools
// object: the end of its boot, its script errors (every error on its
// console), its connects and disconnects, and its frames.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "SwarmStats.h"
#include "platform/engine/Component.h"

namespace kshost {

// What the swarm knows of one client while it runs; its console may write
// from a worker thread, the per-second summary reads it from another.
struct SwarmClient {
    std::size_t index = 0;
    std::chrono::steady_clock::time_point started;
    std::atomic<std::uint64_t> frames{0};
    std::atomic<std::uint64_t> errors{0};
};

class SwarmProbe : public engine::Component {
public:
    // Subscribes to the console of the world this thread runs.
    SwarmProbe(SwarmClient& client, SwarmStats& stats);
    ~SwarmProbe() override;
    SwarmProbe(const SwarmProbe&) = delete;
    SwarmProbe& operator=(const SwarmProbe&) = delete;

protected:
    void update() override;
    void lateUpdate() override;

private:
    void booted();

    SwarmClient& client_;
    SwarmStats& stats_;
    std::size_t token_;
    bool connected_ = false;
};

}  // namespace kshost
