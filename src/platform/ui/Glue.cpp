// Glue — the toolkit's registrations in order: bases before the classes
// that derive from them.
#include "platform/ui/Glue.h"

namespace ui {

// Runs the registrations one after another on the same script environment. The order matters where
// a class names a base: that base has to be registered earlier, so a new class belongs somewhere
// below its base.
void RegisterGlue(lua::Env& env) {
    // First, because UI.Object and the gestures build on UI.EventDispatcher.
    registerEventDispatcherGlue(env);
    registerEventListenerGlue(env);
    registerEventContextGlue(env);
    // Ahead of Image and Graph, which both name Object as their base.
    registerObjectGlue(env);
    registerComponentGlue(env);
    registerImageGlue(env);
    // Registers UI.Group as well, so Group has no call of its own.
    registerGraphGlue(env);
    registerProgressBarGlue(env);
    registerMovieClipGlue(env);
    registerButtonGlue(env);
    registerComboBoxGlue(env);
    registerTextFieldGlue(env);
    registerTextInputGlue(env);
    registerListGlue(env);
    registerTextureGlue(env);
    registerLoaderGlue(env);
    registerWindowGlue(env);
    registerStageGlue(env);
    registerPackageGlue(env);
    registerTweensGlue(env);
    registerTimersGlue(env);
    registerFontsGlue(env);
    registerInputGlue(env);
    registerDisplayObjectGlue(env);
    registerRelationsGlue(env);
    registerScrollPaneGlue(env);
    registerLongPressGestureGlue(env);
    registerPinchGestureGlue(env);
    registerTypingEffectGlue(env);
    registerTextFormatGlue(env);
    registerPopupMenuGlue(env);
    registerContentScalerGlue(env);
    registerStageCameraGlue(env);
    registerPanelGlue(env);
    registerPainterGlue(env);
}

}  // namespace ui
