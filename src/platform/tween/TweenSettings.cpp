// TweenSettings — the defaults.
#include "platform/tween/TweenSettings.h"

namespace tween {

void TweenSettings::reset() {
    defaultEase = Ease::OutQuad;
    defaultLoopType = LoopType::Restart;
    defaultAutoKill = true;
    timeScale = 1;
}

}  // namespace tween
