// ContentScaler — the content scale as scripts see it: the design
// resolution, the side of the screen it is matched to, and the factor the
// stage's root applies (screen pixels per design unit).  The scale itself
// is kept by Root (Root::setContentScaleFactor), which every root applies.
#pragma once

#include "platform/ui/Root.h"

namespace ui {

class ContentScaler {
public:
    ContentScaler() = delete;

    // 0 while no content scale is set.
    static int designResolutionX();
    static int designResolutionY();
    static ScreenMatchMode screenMatchMode();
    // The stage's root's factor (made with the stage if there is none).
    static float scaleFactor();
    // The stage's root sized again to the scale now set.
    static void applyChange();
};

}  // namespace ui
