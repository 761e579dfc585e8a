// TweenDriver — the frame step.
#include "platform/tween/TweenDriver.h"

#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

namespace tween {

void TweenDriver::update() { TweenManager::update(engine().deltaTime()); }

}  // namespace tween
