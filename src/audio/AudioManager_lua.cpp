// AudioManager_lua — the audio manager's script names.
#include "audio/AudioManager.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

}  // namespace

// Binds the manager's methods and properties to their script names. C++ default arguments are not
// part of a function pointer, so methods that have them get a short form and a full form under the
// same name. The full form takes all the arguments; there is none that adds only the first
// optional one.
void AudioManager::RegisterGlue(lua::Env& env) {
    // LoadSound and DelaySpeech hand scripts a routine that has not been started, so calling them
    // alone neither loads a clip nor waits.
    lua::Class<AudioManager>(env, "KSFramework.AudioManager")
        .staticMethod("getInstance", &AudioManager::getInstance)
        .method("CleanAudios", &AudioManager::CleanAudios)
        .method("PlayMusicClip", [](AudioManager& self, Clip clip) { self.PlayMusicClip(std::move(clip)); })
        .method("PlayMusicClip", [](AudioManager& self, Clip clip, bool isloop, std::uint64_t delay) {
            // The short form above leaves the defaults to C++: looping on and delay 0.
            self.PlayMusicClip(std::move(clip), isloop, delay);
        })
        .method("PlayMusic", [](AudioManager& self, const std::string& name) { self.PlayMusic(name); })
        .method("PlayMusic", [](AudioManager& self, const std::string& name, bool isloop, std::uint64_t delay) {
            self.PlayMusic(name, isloop, delay);
        })
        .method("PlayAudioCLip", &AudioManager::PlayAudioCLip)
        .method("PlayAudioClip", &AudioManager::PlayAudioClip)
        .method("PlayClip", [](AudioManager& self, const std::string& name) { self.PlayClip(name); })
        .method("PlayClip", [](AudioManager& self, const std::string& name, std::int32_t order, bool mutex) {
            // `order` has to be given even for a pooled clip, where it has no effect. The short
            // form means order 1000 and exclusive play. The property accessors below are lambdas
            // because getter and setter share one overloaded name.
            self.PlayClip(name, order, mutex);
        })
        .method("LoadSound", &AudioManager::LoadSound)
        .method("PlaySpeech", &AudioManager::PlaySpeech)
        .method("StopSpeech", &AudioManager::StopSpeech)
        .method("DelaySpeech", &AudioManager::DelaySpeech)
        .property("MusicVolume", [](const AudioManager& self) { return self.MusicVolume(); },
                  [](AudioManager& self, float value) { self.MusicVolume(value); })
        .property("SpeechVolume", [](const AudioManager& self) { return self.SpeechVolume(); },
                  [](AudioManager& self, float value) { self.SpeechVolume(value); })
        .property("SoundVolume", [](const AudioManager& self) { return self.SoundVolume(); },
                  [](AudioManager& self, float value) { self.SoundVolume(value); })
        .property("MusicMute", [](const AudioManager& self) { return self.MusicMute(); },
                  [](AudioManager& self, bool value) { self.MusicMute(value); })
        .property("SpeechMute", [](const AudioManager& self) { return self.SpeechMute(); },
                  [](AudioManager& self, bool value) { self.SpeechMute(value); })
        .property("ClipMute", [](const AudioManager& self) { return self.ClipMute(); },
                  [](AudioManager& self, bool value) { self.ClipMute(value); });
}

}  // namespace KSFramework
