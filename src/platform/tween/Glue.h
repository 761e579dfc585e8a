// Glue — the tweening library's script names under "Engine.": one
// registration per class, each in the class's Foo_lua.cpp, and RegisterGlue
// running them all.
#pragma once

#include "platform/lua/Env.h"

namespace tween {

// Every class and enumeration of the library, bases first.
void RegisterGlue(lua::Env& env);

void registerEaseFactoryGlue(lua::Env& env);
void registerTweenGlue(lua::Env& env);
void registerTweenerGlue(lua::Env& env);
void registerSequenceGlue(lua::Env& env);
void registerTweenManagerGlue(lua::Env& env);
void registerTweenSettingsGlue(lua::Env& env);
void registerTweenParamsGlue(lua::Env& env);
void registerTweenShortcutsGlue(lua::Env& env);
void registerVirtualTweenGlue(lua::Env& env);

}  // namespace tween
