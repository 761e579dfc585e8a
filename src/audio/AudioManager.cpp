// AudioManager — creation, properties, playback by clip and by name, the
// loading routine and speech.
#include "audio/AudioManager.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "resources/ResMgr.h"

namespace KSFramework {
namespace {

// Turns play requests into sound on sources kept in the world's State, which awake must have
// filled first. A request by name looks in the clip cache; on a miss it starts LoadSound on the
// routine host, which fills the cache and then plays. Exclusive clips share one source under an
// order number, while pooled clips borrow a source that a guard object gives back. Music, speech
// and clips all start through play(), which takes its volume and mute from the caller.
constexpr const char* MusicBundle = "music";
constexpr float SpeechMusicVolume = 0.66f;
// AudioPool compares with > before queueing, so with 5 idle sources a returned one is still kept
// as the sixth, and the next one returned is destroyed.
constexpr std::int32_t MaxPool = 5;

// Every pooled source playing now, for the live clip volume and mute.
template <class Change>
void forPlayingPooled(Change change) {
    // An entry stays until its wait ends, so its source may have been destroyed by then; the null
    // check skips it. The change must not add or erase map entries, since the loop is walking the
    // map.
    for (auto& [name, source] : *AudioManager::state()._playingMutexAudios)
        if (engine::AudioSource* live = source.get()) change(*live);
}

}  // namespace

engine::Ref<AudioManager> AudioManager::getInstance() { return state().audioManager; }

void AudioManager::SetRoutineRunner(engine::Component* runner) { state().routineRunner = runner; }

void AudioManager::awake() {
    State& s = state();
    s.audioManager = engine::Ref<AudioManager>(this);
    s.musicAudio = engine::Ref<engine::AudioSource>(sceneObject()->addComponent<engine::AudioSource>());
    s.clipAudio = engine::Ref<engine::AudioSource>(createAudioObject()->addComponent<engine::AudioSource>());
    s.speechAudio = engine::Ref<engine::AudioSource>(createAudioObject()->addComponent<engine::AudioSource>());
    // The generator uses this manager, so GetObject needs it alive. The destroy action reaches the
    // engine through the source instead, so a wait that outlasts the manager can still call
    // PutObject.
    s.audioPool = std::make_shared<SourcePool>(
        [this] { return engine::Ref<engine::AudioSource>(createAudioObject()->addComponent<engine::AudioSource>()); },
        [](engine::Ref<engine::AudioSource> source) {
            // Destroys the whole scene object, which was created for this one source, so no empty
            // child is left behind.
            if (engine::AudioSource* live = source.get()) live->engine().destroy(live->sceneObject());
        },
        MaxPool);
}

engine::SceneObject* AudioManager::createAudioObject() {
    engine::SceneObject* object = engine().createObject("AudioObject", sceneObject());
    object->transform().setPosition(transform().position());
    return object;
}

void AudioManager::CleanAudios() { state().audios->clear(); }

void AudioManager::MusicVolume(float value) {
    // The field is stored even when no source is live, because later plays pass it to play().
    _musicVolume = engine::AudioSource::clampedVolume(value);
    if (engine::AudioSource* music = state().musicAudio.get()) music->setVolume(_musicVolume);
}

void AudioManager::SpeechVolume(float value) {
    _speechVolume = engine::AudioSource::clampedVolume(value);
    if (engine::AudioSource* speech = state().speechAudio.get()) speech->setVolume(_speechVolume);
}

void AudioManager::SoundVolume(float value) {
    _soundVolume = engine::AudioSource::clampedVolume(value);
    if (engine::AudioSource* clips = state().clipAudio.get()) clips->setVolume(_soundVolume);
    forPlayingPooled([this](engine::AudioSource& source) { source.setVolume(_soundVolume); });
}

void AudioManager::MusicMute(bool value) {
    _musicMute = value;
    if (engine::AudioSource* music = state().musicAudio.get()) music->setMute(value);
}

void AudioManager::SpeechMute(bool value) {
    _speechMute = value;
    if (engine::AudioSource* speech = state().speechAudio.get()) speech->setMute(value);
}

void AudioManager::ClipMute(bool value) {
    _clipMute = value;
    if (engine::AudioSource* clips = state().clipAudio.get()) clips->setMute(value);
    forPlayingPooled([value](engine::AudioSource& source) { source.setMute(value); });
}

void AudioManager::play(engine::AudioSource* auido, std::shared_ptr<engine::AudioClip> _clip, bool isloop,
                        float volume, bool mute, std::uint64_t delay) {
    // Handles give null before awake and after their source is destroyed; failing here names the
    // cause instead of dereferencing null. The clip, loop, volume and mute are set before play(),
    // so the sound starts with them.
    if (!auido) throw std::invalid_argument("AudioManager: no live audio source to play on");
    auido->setClip(std::move(_clip));
    auido->setLoop(isloop);
    auido->setVolume(volume);
    auido->setMute(mute);
    auido->play(delay);
}

void AudioManager::PlayMusicClip(std::shared_ptr<engine::AudioClip> clip, bool isloop, std::uint64_t delay) {
    play(state().musicAudio.get(), std::move(clip), isloop, _musicVolume, _musicMute, delay);
}

void AudioManager::PlayMusic(const std::string& clipName, bool isloop, std::uint64_t delay) {
    // LoadSound takes its own copy of this handle. The final true sends the loaded clip to this
    // source; false would send it to the pool.
    const engine::Ref<engine::AudioSource>& music = state().musicAudio;
    if (auto clip = cached(clipName))
        play(music.get(), std::move(clip), isloop, _musicVolume, _musicMute, delay);
    else
        routineHost().startRoutine(LoadSound(clipName, music, isloop, _musicVolume, _musicMute, delay, true));
}

void AudioManager::PlayAudioCLip(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip) {
    PlayAudioClip(clipName, std::move(clip), 1000, true);
}

void AudioManager::PlayAudioClip(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip,
                                 std::int32_t order, bool mutex) {
    if (mutex) {
        takeExclusiveOrder(order);
        play(state().clipAudio.get(), std::move(clip), false, _soundVolume, _clipMute, 0);
    } else {
        playPooled(clipName, std::move(clip), _soundVolume);
    }
}

void AudioManager::PlayClip(const std::string& clipName, std::int32_t order, bool mutex) {
    if (mutex) takeExclusiveOrder(order);
    const engine::Ref<engine::AudioSource>& clips = state().clipAudio;
    auto clip = cached(clipName);
    if (!clip) {
        // With mutex false the loaded clip goes to a pooled source and the handle passed here is
        // not used.
        routineHost().startRoutine(LoadSound(clipName, clips, false, _soundVolume, _clipMute, 0, mutex));
        return;
    }
    if (mutex)
        play(clips.get(), std::move(clip), false, _soundVolume, _clipMute, 0);
    else
        playPooled(clipName, std::move(clip), _soundVolume);
}

// Parameters are taken by value because the body runs after the call that made the routine, when
// the caller's string may already be gone.
engine::Routine AudioManager::LoadSound(std::string clipName, engine::Ref<engine::AudioSource> auido, bool isloop,
                                        float volume, bool mute, std::uint64_t delay, bool mutex) {
    // If another request has cached the clip since this routine was created, it ends here without
    // playing.
    if (cached(clipName)) co_return;
    const std::string bundleName = ResMgr::Current().GetBundleName(MusicBundle);
    engine::AssetBundle* bundle = ResMgr::Current().LoadBundleSync(bundleName);
    if (!bundle)
        throw std::runtime_error("cannot load the audio clip \"" + clipName + "\": the bundle \"" + MusicBundle +
                                 "\" (" + bundleName + ") could not be opened");
    auto clip = bundle->loadAsset<engine::AudioClip>(clipName);
    if (!clip)
        throw std::runtime_error("the bundle \"" + std::string(MusicBundle) + "\" (" + bundleName +
                                 ") has no audio clip \"" + clipName + "\"");
    (*state().audios)[clipName] = clip;
    if (mutex)
        play(auido.get(), std::move(clip), isloop, volume, mute, delay);
    else
        playPooled(clipName, std::move(clip), volume);
}

void AudioManager::playPooled(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip, float volume) {
    State& s = state();
    // The name decides, not the clip: one clip given under two names plays twice at once.
    if (s._playingMutexAudios->contains(clipName)) return;
    // Read before the clip is moved into play(), which leaves this pointer empty. A null clip
    // gives a wait of 0 seconds.
    const double length = clip ? clip->length() : 0.0;
    engine::Ref<engine::AudioSource> source = s.audioPool->GetObject();
    play(source.get(), std::move(clip), false, volume, _clipMute, 0);
    (*s._playingMutexAudios)[clipName] = source;
    // The source goes back once: when the clip's length has passed, or when
    // the wait ends early with the component it runs on (a restart destroys
    // the game component), so that the name can play again.  It holds the
    // pool and the map it goes back to, which may end with the world first.
    struct PoolReturn {
        std::shared_ptr<SourcePool> pool;
        std::shared_ptr<SourceMap> playing;
        engine::Ref<engine::AudioSource> source;
        std::string clipName;
        // Runs when the last shared pointer to the guard goes, either through the callback's reset
        // or when an unfinished routine is discarded along with its callback.
        ~PoolReturn() {
            pool->PutObject(source);
            playing->erase(clipName);
        }
    };
    // Shared, because std::function needs a copyable callable and copies of the guard itself would
    // each return the source. It exists before the routine starts, so a throw from there also
    // gives the source back.
    auto poolReturn = std::make_shared<PoolReturn>(s.audioPool, s._playingMutexAudios, source, clipName);
    routineHost().startRoutine(
        DelayedCallback(static_cast<float>(length), [poolReturn]() mutable { poolReturn.reset(); }));
}

engine::Routine AudioManager::DelayedCallback(float time, AudioCallBack callback) {
    // A routine destroyed during this wait never calls the callback; only the destructors of what
    // it captured run.
    co_await engine::WaitSeconds{time};
    callback();
}

void AudioManager::PlaySpeech(std::shared_ptr<engine::AudioClip> _clip) {
    // Writes _musicVolume as well as the source, so music started during the speech is also played
    // at 0.66.
    MusicVolume(SpeechMusicVolume);
    play(state().speechAudio.get(), std::move(_clip), false, _soundVolume, _clipMute, 0);
    // An earlier wait would raise the music in the middle of this clip.
    if (speechCoroutine.running()) stopRoutine(speechCoroutine);
    // Started after play(), because DelaySpeech reads the clip from the speech source. It runs on
    // the manager itself, not on the routine host, so losing the runner does not end it.
    speechCoroutine = startRoutine(DelaySpeech());
}

engine::Routine AudioManager::DelaySpeech() {
    const engine::AudioSource* speech = state().speechAudio.get();
    const engine::AudioClip* clip = speech ? speech->clip() : nullptr;
    // The length is read before the wait begins and the clip pointer is not used afterwards, so
    // the clip may change or go meanwhile.
    co_await engine::WaitSeconds{clip ? clip->length() : 0.0};
    MusicVolume(1.0f);
}

void AudioManager::StopSpeech() {
    MusicVolume(1.0f);
    if (engine::AudioSource* speech = state().speechAudio.get()) speech->stop();
    // Without this the pending wait would later set the music to 1 again, over any volume chosen
    // since.
    if (speechCoroutine.valid()) stopRoutine(speechCoroutine);
}

void AudioManager::takeExclusiveOrder(std::int32_t order) {
    engine::AudioSource* clips = state().clipAudio.get();
    // After order 1000, a request with 1000 or 10 stops the source at once. After 500, a request
    // with 1000 does not stop it here, and the old clip sounds until play() replaces it, which may
    // be after a load.
    if (_oldOrder >= order && clips) clips->stop();
    // Stored even when lower, so the next request is compared with the latest order, not the
    // highest. It is not reset when a clip ends.
    _oldOrder = order;
}

std::shared_ptr<engine::AudioClip> AudioManager::cached(const std::string& clipName) {
    const ClipMap& clips = *state().audios;
    const auto found = clips.find(clipName);
    // An entry whose clip the engine has destroyed counts as a miss, so the name is loaded again
    // and the new clip overwrites the entry.
    return found != clips.end() && found->second && !found->second->destroyed() ? found->second : nullptr;
}

engine::Component& AudioManager::routineHost() {
    // Looked up for each new routine, so a change of runner does not move routines already
    // started.
    if (engine::Component* runner = state().routineRunner.get()) return *runner;
    return *this;
}

}  // namespace KSFramework
