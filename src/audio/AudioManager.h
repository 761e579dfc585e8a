// AudioManager — music, sound clips and voice lines ("speech") with their
// own volumes and mutes.  Scripts play clips by name (loaded once from the
// "music" bundle and cached) or hand over a clip object.  Three sources of
// its own: music on the manager's scene object, the shared source of
// exclusive clips and the speech source on two "AudioObject" children; and
// a pool of extra sources so that pooled (non-exclusive) clips of different
// names overlap.  A component with one instance per client world, on a
// persistent object of the boot scene; every public member is a script name.
//
// Loading by name and the waits of pooled sources run as stepped routines
// on the routine runner: the component handed over by SetRoutineRunner (the
// game component hands itself over when it starts) while it lives; before
// that, during the hot-update phase, and after it is destroyed, they run on
// the manager itself.  A pooled source whose wait ends early with its
// component (a restart) goes back to the pool then.
// A clip name the "music" bundle lacks ends its loading routine with an
// error naming the clip and the bundle (the console logs it), caches
// nothing, and the next request tries again.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/AudioPool.h"
#include "base/World.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace lua {
class Env;
}

namespace KSFramework {

class AudioManager : public engine::Component {
public:
    using AudioCallBack = std::function<void()>;
    using ClipMap = std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>>;
    using SourceMap = std::unordered_map<std::string, engine::Ref<engine::AudioSource>>;

    using SourcePool = AudioPool<engine::Ref<engine::AudioSource>>;

    // The manager's state in the client world.
    struct State {
        // The instance and its sources, set when the component is created.
        engine::Ref<AudioManager> audioManager;
        engine::Ref<engine::AudioSource> musicAudio;
        engine::Ref<engine::AudioSource> clipAudio;
        engine::Ref<engine::AudioSource> speechAudio;
        std::shared_ptr<SourcePool> audioPool;
        // Clips by name, shared by music and sound clips; emptied only by CleanAudios.
        std::shared_ptr<ClipMap> audios = std::make_shared<ClipMap>();
        // Pooled clips playing now, by name: a name here is not played again.
        std::shared_ptr<SourceMap> _playingMutexAudios = std::make_shared<SourceMap>();
        // Where the routines run (see SetRoutineRunner).
        engine::Ref<engine::Component> routineRunner;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Null before the component exists.
    static engine::Ref<AudioManager> getInstance();
    // The component the manager's routines run on from now on, held by a
    // handle that turns null when it is destroyed; null: the manager itself.
    static void SetRoutineRunner(engine::Component* runner);
    // Empties the clip cache; what plays goes on.
    void CleanAudios();

    // Volumes are clamped to 0..1 and set on their sources at once.
    float MusicVolume() const noexcept { return _musicVolume; }
    void MusicVolume(float value);
    float SpeechVolume() const noexcept { return _speechVolume; }
    void SpeechVolume(float value);
    // Also changes every pooled source playing now.
    float SoundVolume() const noexcept { return _soundVolume; }
    void SoundVolume(float value);
    bool MusicMute() const noexcept { return _musicMute; }
    void MusicMute(bool value);
    bool SpeechMute() const noexcept { return _speechMute; }
    void SpeechMute(bool value);
    // Also changes every pooled source playing now.
    bool ClipMute() const noexcept { return _clipMute; }
    void ClipMute(bool value);

    void PlayMusicClip(std::shared_ptr<engine::AudioClip> clip, bool isloop = true, std::uint64_t delay = 0);
    // The cached clip at once; an uncached one is loaded by a routine first.
    void PlayMusic(const std::string& clipName, bool isloop = true, std::uint64_t delay = 0);
    void PlayAudioCLip(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip);
    // Exclusive (`mutex`): replaces what the shared clip source plays; it is
    // stopped first when the last exclusive order was `order` or higher.
    // Pooled: on a source of its own for the clip's length, dropped while
    // the same name plays pooled.
    void PlayAudioClip(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip, std::int32_t order,
                       bool mutex);
    // As PlayAudioClip by name; the order rule applies before the clip is
    // looked up, so also to clips that still have to be loaded.
    void PlayClip(const std::string& clipName, std::int32_t order = 1000, bool mutex = true);
    // The loading routine (not started): loads and caches the clip from the
    // "music" bundle, then plays it on `auido` (exclusive) or on a pooled
    // source with `volume` and the manager's clip mute.
    engine::Routine LoadSound(std::string clipName, engine::Ref<engine::AudioSource> auido, bool isloop,
                              float volume, bool mute, std::uint64_t delay, bool mutex);

    // Lowers the music to 0.66 and plays the clip on the speech source with
    // the sound-clip volume and mute; the music returns to 1 after the
    // clip's length.
    void PlaySpeech(std::shared_ptr<engine::AudioClip> _clip);
    // Music back to 1, speech stopped, the wait ended.
    void StopSpeech();
    // The speech wait (not started).
    engine::Routine DelaySpeech();

    // Publishes the class as KSFramework.AudioManager.
    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;

private:
    // A new "AudioObject" child of the manager's object, at its position.
    engine::SceneObject* createAudioObject();
    // Waits `time` seconds of game time, then calls `callback` once.
    engine::Routine DelayedCallback(float time, AudioCallBack callback);
    void play(engine::AudioSource* auido, std::shared_ptr<engine::AudioClip> _clip, bool isloop, float volume,
              bool mute, std::uint64_t delay);
    // The pooled play shared by clips given and clips loaded by name.
    void playPooled(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip, float volume);
    // Stops the shared clip source when the last exclusive order is `order` or higher.
    void takeExclusiveOrder(std::int32_t order);
    static std::shared_ptr<engine::AudioClip> cached(const std::string& clipName);
    // Where routines run: the live routine runner, or else this manager.
    engine::Component& routineHost();

    float _musicVolume = 1.0f;
    float _soundVolume = 1.0f;
    float _speechVolume = 1.0f;
    std::int32_t _oldOrder = 0;
    bool _musicMute = false;
    bool _clipMute = false;
    bool _speechMute = false;
    engine::RoutineHandle speechCoroutine;
};

}  // namespace KSFramework
