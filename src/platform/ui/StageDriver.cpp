// StageDriver — the frame step.
#include "platform/ui/StageDriver.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Stage.h"

namespace ui {

void StageDriver::update() {
    if (Stage::restarting() || !Stage::hasInstance()) return;
    Stage::instance().update(engine().deltaTime());
}

}  // namespace ui
