// ScriptedSteps — the scripted actions a loopback server runs on one client,
// one after another: bytes to send, each after an optional pause, or the
// end of the connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include <asio/steady_timer.hpp>

#include "WireFormat.h"

namespace gameserver {

struct Step {
    Bytes bytes;
    std::chrono::milliseconds pauseBefore{0};
    // Ends the connection instead of sending.
    bool end = false;
};

// `bytes` as steps: the first `pieces` sizes, then whatever is left, with
// `pause` before every step after the first.  Throws std::invalid_argument,
// naming `server`, for pieces longer than the bytes.
std::vector<Step> SplitSteps(const std::string& server, const Bytes& bytes, const std::vector<std::size_t>& pieces,
                             std::chrono::milliseconds pause);

// Runs `perform` at once when `pause` is zero, else once `pause` has passed
// on `timer`.
template <class Perform>
void AfterPause(asio::steady_timer& timer, std::chrono::milliseconds pause, Perform perform) {
    if (pause.count() == 0) {
        perform();
        return;
    }
    timer.expires_after(pause);
    timer.async_wait([perform](const asio::error_code& error) {
        if (!error) perform();
    });
}

}  // namespace gameserver
