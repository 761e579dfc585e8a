// ContentScaler — reads of the scale and the stage's root.
#include "platform/ui/ContentScaler.h"

#include "platform/ui/Stage.h"

namespace ui {

// Answers questions about the scale from two sources: the settings come from Root's content scale,
// with fallbacks while none is set, and the factor and its re-application go to the stage's root.
int ContentScaler::designResolutionX() { return Root::contentScale() ? Root::contentScale()->designWidth : 0; }
int ContentScaler::designResolutionY() { return Root::contentScale() ? Root::contentScale()->designHeight : 0; }
ScreenMatchMode ContentScaler::screenMatchMode() {
    return Root::contentScale() ? Root::contentScale()->match : ScreenMatchMode::MatchWidthOrHeight;
}
float ContentScaler::scaleFactor() { return Stage::instance().root().scaleFactor(); }
void ContentScaler::applyChange() { Stage::instance().root().applyContentScale(); }

}  // namespace ui
