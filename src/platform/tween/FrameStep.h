// FrameStep — one frame's pass over a scheduler's running items, the same
// for the tweening library's tweens and the UI toolkit's value tweens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "base/World.h"

namespace tween {

// Steps each running item once, in order, from a list of its own: a callback
// may start items (they wait for the next pass), clear the scheduler or end
// the script generation, and either ends this pass at once, since the
// scheduler's state may be gone.  `state()` gives the scheduler's state, with
// `items` (shared_ptrs to the running items) and `clearings` (counted up by
// each clear); `step(item)` is false once the item has ended, which drops it.
// A step calls its callbacks through lua::callGuarded, so that a failing one
// ends only its own item.
template <class State, class Step>
void stepRunning(State& (*state)(), Step step) {
    base::World& world = base::World::current();
    const std::uint64_t generation = world.generation();
    // Looked up once: only the end of the generation drops it, and that is
    // checked first.
    auto& running = state();
    auto stepping = std::exchange(running.items, {});
    const std::uint64_t clearingsBefore = running.clearings;
    const auto ended = [&] { return world.generation() != generation || running.clearings != clearingsBefore; };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stepping.size(); ++i) {
        if (ended()) return;
        if (!step(*stepping[i])) continue;
        if (kept != i) stepping[kept] = std::move(stepping[i]);
        ++kept;
    }
    if (ended()) return;
    stepping.resize(kept);
    auto& started = running.items;
    stepping.insert(stepping.end(), std::make_move_iterator(started.begin()), std::make_move_iterator(started.end()));
    started = std::move(stepping);
}

}  // namespace tween
