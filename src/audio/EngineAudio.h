// EngineAudio — the script names of the engine's audio classes:
// Engine.AudioClip (length, samples, frequency, channels, name) and
// Engine.AudioSource (clip, loop, volume, mute, isPlaying, time, Play,
// Stop), which scripts meet as bundle assets and as the sources the audio
// manager plays on.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineAudioGlue(lua::Env& env);

}  // namespace KSFramework
