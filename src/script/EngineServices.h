// EngineServices — the script names of the engine's services:
// Engine.HttpRequest (Get, GetTexture, Post, PostRaw; Send gives the
// routine to run; then isDone, errors, responseCode, text, bytes, texture),
// Engine.VideoPlayer (clip, Play, Pause, time, frame, texture),
// Engine.GUIUtility (systemCopyBuffer, the clipboard's text) and the
// Engine.RenderMode enumeration.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineServicesGlue(lua::Env& env);

}  // namespace KSFramework
