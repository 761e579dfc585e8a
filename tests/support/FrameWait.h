// FrameWait — runs engine frames until a condition holds, bounded in real
// time, for tests whose frames wait on real sockets.
#pragma once

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"

namespace testing_support {

// Steps `engine` (1/30 s of game time a frame) until `done` holds or
// `limit` of real time passed; true when it held.  A short pause between
// frames stands in for the frame pacing of a real run.
template <class Predicate>
bool runFramesUntil(engine::Engine& engine, Predicate done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        engine.step(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testing_support
