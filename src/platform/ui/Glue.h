// Glue — the toolkit's script names under "UI.": one registration per
// class, each in the class's Foo_lua.cpp, and RegisterGlue running them all.
#pragma once

#include "platform/lua/Env.h"

namespace ui {

// Every class and enumeration of the toolkit, in dependency order.
void RegisterGlue(lua::Env& env);

void registerObjectGlue(lua::Env& env);
void registerComponentGlue(lua::Env& env);
void registerImageGlue(lua::Env& env);
void registerGraphGlue(lua::Env& env);
void registerProgressBarGlue(lua::Env& env);
void registerComboBoxGlue(lua::Env& env);
void registerMovieClipGlue(lua::Env& env);
void registerButtonGlue(lua::Env& env);
void registerTextFieldGlue(lua::Env& env);
void registerTextInputGlue(lua::Env& env);
void registerListGlue(lua::Env& env);
void registerLoaderGlue(lua::Env& env);
void registerWindowGlue(lua::Env& env);
void registerStageGlue(lua::Env& env);
void registerPackageGlue(lua::Env& env);
void registerTweensGlue(lua::Env& env);
void registerTimersGlue(lua::Env& env);
void registerFontsGlue(lua::Env& env);
void registerTextureGlue(lua::Env& env);
void registerInputGlue(lua::Env& env);
void registerEventDispatcherGlue(lua::Env& env);
void registerEventListenerGlue(lua::Env& env);
void registerEventContextGlue(lua::Env& env);
void registerDisplayObjectGlue(lua::Env& env);
void registerRelationsGlue(lua::Env& env);
void registerScrollPaneGlue(lua::Env& env);
void registerLongPressGestureGlue(lua::Env& env);
void registerPinchGestureGlue(lua::Env& env);
void registerTypingEffectGlue(lua::Env& env);
void registerTextFormatGlue(lua::Env& env);
void registerPopupMenuGlue(lua::Env& env);
void registerContentScalerGlue(lua::Env& env);
void registerStageCameraGlue(lua::Env& env);
void registerPanelGlue(lua::Env& env);
void registerPainterGlue(lua::Env& env);

}  // namespace ui
