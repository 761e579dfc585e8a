// StageDriver — the frame step.
#include "ui/StageDriver.h"

#include "engine/Engine.h"
#include "ui/Stage.h"

namespace ui {

void StageDriver::update() {
    if (Stage::restarting() || !Stage::hasInstance()) return;
    Stage::instance().update(engine().deltaTime());
}

}  // namespace ui
