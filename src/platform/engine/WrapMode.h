// WrapMode — what an animation does past the end of its clip.
#pragma once

namespace engine {

enum class WrapMode {
    Once = 1,          // stops at the end, showing the last frame
    Loop = 2,          // starts again from the beginning
    PingPong = 4,      // plays backwards, then forwards again
    ClampForever = 8,  // keeps playing, holding the last frame
};

}  // namespace engine
