// TweenSettings — what new tweens start with, and the time scale of all of
// them, one set per client.  Scripts may change them at any time; a change
// applies to tweens made afterwards (the time scale: from the next frame).
#pragma once

#include "base/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tween {

class TweenSettings {
public:
    TweenSettings() = delete;

    // The settings in the client world.
    struct State {
        Ease defaultEase = Ease::OutQuad;
        LoopType defaultLoopType = LoopType::Restart;
        bool defaultAutoKill = true;
        // Game seconds to tween seconds, for every tween (0 holds them all).
        double timeScale = 1;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Back to the values above.
    static void reset() { state() = State{}; }
};

}  // namespace tween
