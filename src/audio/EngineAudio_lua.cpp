// EngineAudio_lua — Engine.AudioClip and Engine.AudioSource.
#include "audio/EngineAudio.h"

#include <cstdint>
#include <memory>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/lua/Class.h"

namespace KSFramework {

// Binds the engine's clip and source classes for scripts, mostly by passing straight through to
// the engine's own accessors. A clip is read-only here, since its properties have getters but no
// setters; on a source, clip, loop, volume and mute can be written, while isPlaying and time can
// only be read. Lengths and times are narrowed to float, and sample counts are passed as signed
// 64-bit integers. Reading a source's clip yields an engine handle built from the source's
// pointer, whereas assigning one takes a shared pointer and moves it into the source.
void RegisterEngineAudioGlue(lua::Env& env) {
    lua::Class<engine::AudioClip>(env, "Engine.AudioClip")
        .property("name", [](const engine::AudioClip& clip) { return clip.name(); })
        .property("length", [](const engine::AudioClip& clip) { return static_cast<float>(clip.length()); })
        .property("samples", [](const engine::AudioClip& clip) { return static_cast<std::int64_t>(clip.samples()); })
        .property("frequency", &engine::AudioClip::frequency)
        .property("channels", &engine::AudioClip::channels);
    lua::Class<engine::AudioSource>(env, "Engine.AudioSource")
        .property("clip", [](const engine::AudioSource& source) { return engine::Ref<engine::AudioClip>(source.clip()); },
                  [](engine::AudioSource& source, std::shared_ptr<engine::AudioClip> clip) {
                      source.setClip(std::move(clip));
                  })
        .property("loop", &engine::AudioSource::loop, &engine::AudioSource::setLoop)
        .property("volume", &engine::AudioSource::volume, &engine::AudioSource::setVolume)
        .property("mute", &engine::AudioSource::mute, &engine::AudioSource::setMute)
        .property("isPlaying", &engine::AudioSource::isPlaying)
        .property("time", [](const engine::AudioSource& source) { return static_cast<float>(source.time()); })
        .method("Play", [](engine::AudioSource& source) { source.play(); })
        .method("Play", [](engine::AudioSource& source, std::uint64_t delay) { source.play(delay); })
        .method("Stop", &engine::AudioSource::stop);
}

}  // namespace KSFramework
