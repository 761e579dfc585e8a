// TweenSettings — what new tweens start with, and the time scale of all of
// them.  Scripts may change them at any time; a change applies to tweens
// made afterwards (the time scale: from the next frame).
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tween {

class TweenSettings {
public:
    TweenSettings() = delete;

    static inline Ease defaultEase = Ease::OutQuad;
    static inline LoopType defaultLoopType = LoopType::Restart;
    static inline bool defaultAutoKill = true;
    // Game seconds to tween seconds, for every tween (0 holds them all).
    static inline double timeScale = 1;

    // Back to the values above.
    static void reset();
};

}  // namespace tween
