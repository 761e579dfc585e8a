// ContentScaler_lua — UI.ContentScaler.
#include "platform/ui/ContentScaler.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {

// Publishes the content scale as static members, since a ContentScaler cannot be made.
// SetContentScaleFactor is bound straight to Root, which keeps the setting; the reads and
// ApplyChange go through ContentScaler.
void registerContentScalerGlue(lua::Env& env) {
    lua::Class<ContentScaler>(env, "UI.ContentScaler")
        .staticMethod("SetContentScaleFactor", &Root::setContentScaleFactor)
        .staticMethod("ApplyChange", &ContentScaler::applyChange)
        .staticProperty("designResolutionX", &ContentScaler::designResolutionX)
        .staticProperty("designResolutionY", &ContentScaler::designResolutionY)
        .staticProperty("screenMatchMode", &ContentScaler::screenMatchMode)
        .staticProperty("scaleFactor", &ContentScaler::scaleFactor);
}

}  // namespace ui
