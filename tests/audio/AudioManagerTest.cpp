// AudioManagerTest — the audio manager over a real "music" bundle and the
// engine's mixer: creation, property clamping and live effect, exclusive and
// pooled clips, loading by name, speech, the clip cache, and what the mix
// sounds like while speech lowers the music.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "AudioFixture.h"

using KSFramework::AudioManager;

namespace {

// run() steps the engine in frames of 0.05 s by default, so each check after it sees the state at
// the end of a whole number of frames: run(0.15) is three of them. Clip lengths in the checks
// below come from AudioFixture::writeMusicBundle.
class AudioManagerTest : public AudioFixture {};

// The music source sits on the manager's own object, while the clip and speech sources each get a
// child object. The fixture moves the manager to (3, 4, 5), so the position check cannot pass
// merely because a new object starts at the origin.
TEST_F(AudioManagerTest, CreationMakesThreeSourcesAndThePool) {
    EXPECT_EQ(AudioManager::getInstance().get(), manager);
    ASSERT_TRUE(AudioManager::state().musicAudio && AudioManager::state().clipAudio && AudioManager::state().speechAudio);
    EXPECT_EQ(AudioManager::state().musicAudio->sceneObject(), managerObject);
    for (auto* source : {AudioManager::state().clipAudio.get(), AudioManager::state().speechAudio.get()}) {
        EXPECT_EQ(source->sceneObject()->name(), "AudioObject");
        EXPECT_EQ(source->sceneObject()->parent(), managerObject);
        EXPECT_EQ(source->sceneObject()->transform().position(), managerObject->transform().position());
    }
    EXPECT_NE(AudioManager::state().clipAudio->sceneObject(), AudioManager::state().speechAudio->sceneObject());
    // The pool exists from the start but is empty: pooled sources are made when a clip needs one,
    // not in advance.
    ASSERT_TRUE(AudioManager::state().audioPool);
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 0u);
}

// Each volume is held to the range 0 to 1, and the stored value must reach the AudioSource without
// an engine step in between.
TEST_F(AudioManagerTest, PropertiesClampAndReachTheirSourcesAtOnce) {
    using Set = void (*)(AudioManager&, float);
    using Get = float (*)(const AudioManager&);
    // Getter and setter share one name, so each lambda picks an overload by its arguments. Without
    // captures they convert to the plain function pointers that the case table holds.
    const Set sound = [](AudioManager& m, float v) { m.SoundVolume(v); };
    const Set music = [](AudioManager& m, float v) { m.MusicVolume(v); };
    const Set speech = [](AudioManager& m, float v) { m.SpeechVolume(v); };
    const Get soundOf = [](const AudioManager& m) { return m.SoundVolume(); };
    const Get musicOf = [](const AudioManager& m) { return m.MusicVolume(); };
    const Get speechOf = [](const AudioManager& m) { return m.SpeechVolume(); };
    struct Case {
        Set set;
        Get get;
        engine::Ref<engine::AudioSource>* source;
        float value, stored;
    };
    // 1.7 is cut to 1 and -0.2 is raised to 0, while 0.3 and 0.45 are within the range and stay as
    // they are. The table points at the Ref fields in the manager's state, so each check reads the
    // source that is there at that moment.
    const Case cases[] = {
        {sound, soundOf, &AudioManager::state().clipAudio, 1.7f, 1.0f},
        {music, musicOf, &AudioManager::state().musicAudio, -0.2f, 0.0f},
        {speech, speechOf, &AudioManager::state().speechAudio, 0.3f, 0.3f},
        {sound, soundOf, &AudioManager::state().clipAudio, 0.45f, 0.45f},
    };
    for (const Case& c : cases) {
        c.set(*manager, c.value);
        EXPECT_EQ(c.get(*manager), c.stored) << c.value;
        EXPECT_EQ((*c.source)->volume(), c.stored) << c.value;
    }
    manager->MusicMute(true);
    manager->SpeechMute(true);
    manager->ClipMute(true);
    EXPECT_TRUE(AudioManager::state().musicAudio->mute() && AudioManager::state().speechAudio->mute() &&
                AudioManager::state().clipAudio->mute());
    EXPECT_TRUE(manager->MusicMute() && manager->SpeechMute() && manager->ClipMute());
}

// Exclusive clips share the one clipAudio source. A new request stops that source first when its
// order is equal to or lower than the last one's.
TEST_F(AudioManagerTest, ExclusiveClipsReplaceEachOtherAndTheOrderDecidesTheStop) {
    manager->PlayClip("tone");
    manager->PlayClip("click");
    EXPECT_EQ(AudioManager::state().clipAudio->clip()->name(), "click") << "the second replaces the first";
    EXPECT_TRUE(AudioManager::state().clipAudio->isPlaying());

    // A request that loads nothing shows the order rule alone: an order
    // above the last leaves the source playing, an equal or lower one stops it.
    const struct {
        std::int32_t last, next;
        bool playing;
    } cases[] = {{1000, 2000, true}, {1000, 1000, false}, {1000, 500, false}, {-5, -5, false}, {-5, 0, true}};
    // PlayAudioClip starts a known clip with order c.last, then a name the bundle lacks is
    // requested with c.next. As that load starts nothing, isPlaying() shows only whether the
    // request stopped the source: after 1000, a request with 500 stops it and one with 2000 does
    // not.
    for (const auto& c : cases) {
        manager->PlayAudioClip("given", clip("click"), c.last, true);
        ASSERT_TRUE(AudioManager::state().clipAudio->isPlaying()) << c.last;
        manager->PlayClip("absent", c.next, true);
        EXPECT_EQ(AudioManager::state().clipAudio->isPlaying(), c.playing) << c.last << " then " << c.next;
    }

    // Order 400 after 400 would stop the source if the request were exclusive. With false as the
    // last argument it goes to the pooled path, which leaves clipAudio playing.
    manager->PlayAudioClip("given", clip("click"), 400, true);
    manager->PlayClip("absent", 400, false);
    EXPECT_TRUE(AudioManager::state().clipAudio->isPlaying()) << "pooled requests leave the order alone";
}

// _playingMutexAudios maps a clip name to its pooled source for as long as the clip plays. An
// entry there makes a second request for the same name do nothing.
TEST_F(AudioManagerTest, APooledNameIsDroppedWhileItPlaysAndAllowedOnceItsLengthHasPassed) {
    manager->PlayClip("click", 1000, false);
    ASSERT_EQ(AudioManager::state()._playingMutexAudios->count("click"), 1u);
    // The Ref is kept so that later checks can tell this very source from another one playing the
    // same clip.
    const engine::Ref<engine::AudioSource> first = AudioManager::state()._playingMutexAudios->at("click");
    run(0.1);
    manager->PlayClip("click", 1000, false);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->at("click"), first);
    EXPECT_NEAR(first->time(), 0.1, 1e-3) << "the second request did not restart it";
    // The three are the clip source, the speech source and the one pooled source.
    EXPECT_EQ(audioObjects(), 3u) << "no second source was taken";

    // 0.1 s and 0.15 s make 0.25 s, past the click's 0.2 s, so its entry is removed and its source
    // is idle in the pool.
    run(0.15);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->count("click"), 0u);
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 1u) << "the source went back to the pool";
    manager->PlayClip("click", 1000, false);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->at("click"), first) << "played again, on the pooled source";
    EXPECT_TRUE(first->isPlaying());
}

// The mutex works by name, so two different names play at once on two sources, whether the clip is
// loaded by name or handed in.
TEST_F(AudioManagerTest, TwoPooledNamesOverlapAndFollowALiveSoundVolume) {
    manager->PlayClip("click", 1000, false);
    manager->PlayAudioClip("tone", clip("tone"), 1000, false);
    ASSERT_EQ(AudioManager::state()._playingMutexAudios->size(), 2u);
    auto* click = AudioManager::state()._playingMutexAudios->at("click").get();
    auto* tone = AudioManager::state()._playingMutexAudios->at("tone").get();
    ASSERT_TRUE(click && tone);
    EXPECT_NE(click, tone);
    EXPECT_TRUE(click->isPlaying() && tone->isPlaying());

    // The volume and mute setters must go through the playing pooled sources as well as clipAudio;
    // otherwise clips already started would keep their old level.
    manager->SoundVolume(0.5f);
    EXPECT_EQ(click->volume(), 0.5f);
    EXPECT_EQ(tone->volume(), 0.5f);
    EXPECT_EQ(AudioManager::state().clipAudio->volume(), 0.5f);
    manager->ClipMute(true);
    EXPECT_TRUE(click->mute() && tone->mute() && AudioManager::state().clipAudio->mute());
}

// The pool keeps at most six idle sources. Eight blips need eight sources, which with the clip and
// speech objects makes ten children; after the blips' 0.1 s, six go back to the pool and two are
// destroyed, leaving eight.
TEST_F(AudioManagerTest, EightPooledClipsLeaveSixIdleSourcesAndDestroyTwo) {
    for (int i = 0; i < 8; ++i) manager->PlayClip("blip" + std::to_string(i), 1000, false);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->size(), 8u);
    EXPECT_EQ(audioObjects(), 10u);
    run(0.2);
    EXPECT_TRUE(AudioManager::state()._playingMutexAudios->empty());
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 6u);
    EXPECT_EQ(audioObjects(), 8u) << "two sources were destroyed with their objects";
}

// An idle source can lose its object while the pool still holds a reference to it, so taking one
// from the pool has to check that it is still alive.
TEST_F(AudioManagerTest, ThePoolNeverHandsOutASourceWhoseObjectWasDestroyed) {
    manager->PlayClip("click", 1000, false);
    run(0.25);
    ASSERT_EQ(AudioManager::state().audioPool->Count(), 1u);
    // The clip and speech objects are spared, which leaves the idle pooled source's object as the
    // one destroyed.
    for (engine::SceneObject* child : managerObject->children())
        if (child != AudioManager::state().clipAudio->sceneObject() && child != AudioManager::state().speechAudio->sceneObject())
            engine.destroy(child);
    // One frame passes between the destroy call and the next request, so that the request comes
    // after the engine has dealt with the destroyed object.
    run(0.05);
    manager->PlayClip("tone", 1000, false);
    const auto playing = AudioManager::state()._playingMutexAudios->at("tone");
    ASSERT_TRUE(playing);
    EXPECT_TRUE(playing->isPlaying());
    // The dead entry was dropped from the pool, not left there for a later request.
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 0u);
}

// Speech sets the music volume to the fixed value 0.66 and does not scale it: 0.4 goes up to 0.66.
// The three volumes differ so that each check shows which one was used.
TEST_F(AudioManagerTest, SpeechLowersTheMusicAndRestoresItAfterTheClip) {
    manager->MusicVolume(0.4f);
    manager->SpeechVolume(0.3f);
    manager->SoundVolume(0.9f);
    manager->PlaySpeech(clip("voice"));
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.66f) << "higher than before";
    EXPECT_FLOAT_EQ(AudioManager::state().musicAudio->volume(), 0.66f);
    EXPECT_EQ(AudioManager::state().speechAudio->volume(), 0.9f) << "speech plays at the sound-clip volume";
    EXPECT_TRUE(AudioManager::state().speechAudio->isPlaying());
    // The voice clip lasts 1 s. At 0.95 s the music is still at 0.66; the next two frames lead to
    // 1.05 s, past the end.
    run(0.95);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.66f);
    run(0.1);
    EXPECT_EQ(manager->MusicVolume(), 1.0f) << "1 after the clip's length, whatever it was before";
}

// StopSpeech both raises the music and cancels the pending wait. The volume is then set to 0.2,
// and time runs to 1.3 s, past the 1 s at which a wait still alive would have set it to 1.
TEST_F(AudioManagerTest, StopSpeechRestoresTheMusicAtOnceAndEndsTheWait) {
    manager->PlaySpeech(clip("voice"));
    run(0.3);
    manager->StopSpeech();
    EXPECT_EQ(manager->MusicVolume(), 1.0f);
    EXPECT_FALSE(AudioManager::state().speechAudio->isPlaying());
    manager->MusicVolume(0.2f);
    run(1.0);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.2f) << "the stopped wait set nothing";
}

// The first wait would end at 1.0 s and the second ends at 1.5 s. The checks at 1.2 s and 1.6 s
// lie on either side of the second end, so a first wait left running would fail the one at 1.2 s.
TEST_F(AudioManagerTest, ASecondSpeechKeepsTheMusicLowUntilItsOwnEnd) {
    manager->PlaySpeech(clip("voice"));
    run(0.5);
    manager->PlaySpeech(clip("voice"));
    run(0.7);
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 0.66f) << "the first wait no longer raises it";
    run(0.4);
    EXPECT_EQ(manager->MusicVolume(), 1.0f);
}

// No engine step comes between PlayMusic and the checks, so the bundle load, the caching of the
// clip and the start must all finish inside the call.
TEST_F(AudioManagerTest, AFirstPlayByNameLoadsTheMusicBundleInThatFrameAndCachesTheClip) {
    ASSERT_EQ(KSFramework::ResMgr::state().LoadedBundles->count(musicKey()), 0u);
    manager->PlayMusic("tone");
    EXPECT_EQ(KSFramework::ResMgr::state().LoadedBundles->count(musicKey()), 1u);
    ASSERT_EQ(AudioManager::state().audios->count("tone"), 1u);
    EXPECT_TRUE(AudioManager::state().musicAudio->isPlaying());
    EXPECT_TRUE(AudioManager::state().musicAudio->loop()) << "one argument loops";

    // From the cache now: the bundle file is not needed again.
    std::filesystem::remove(musicFile());
    // With the file removed and the loaded bundle forgotten, the clip cache is the one place left
    // from which the name can be played.
    KSFramework::ResMgr::state().LoadedBundles->clear();
    // Half a second of play moves the position away from 0, so the time check below shows a real
    // restart.
    run(0.5);
    manager->PlayMusic("tone", false, 0);
    EXPECT_TRUE(AudioManager::state().musicAudio->isPlaying());
    EXPECT_FALSE(AudioManager::state().musicAudio->loop());
    EXPECT_NEAR(AudioManager::state().musicAudio->time(), 0.0, 1e-9);
    EXPECT_EQ(console.count("[error]"), 0u);

    // CleanAudios stops nothing; the next play by name goes to the bundle again.
    manager->CleanAudios();
    EXPECT_TRUE(AudioManager::state().audios->empty());
    EXPECT_TRUE(AudioManager::state().musicAudio->isPlaying());
    manager->PlayMusic("tone");
    EXPECT_GE(console.count(musicKey()), 1u) << "the load was tried and failed on the missing file";
    EXPECT_TRUE(AudioManager::state().audios->empty());
}

// A failed load must leave nothing behind, neither a cached clip nor a playing entry. An entry
// left in _playingMutexAudios would make the second attempt do nothing, and its error would be
// missing.
TEST_F(AudioManagerTest, AClipTheBundleLacksEndsItsRoutineWithAnErrorAndIsTriedAgain) {
    for (int attempt = 1; attempt <= 2; ++attempt) {
        manager->PlayClip("nothing", 1000, false);
        const auto errors = console.matching("no audio clip \"nothing\"");
        ASSERT_EQ(errors.size(), static_cast<std::size_t>(attempt));
        EXPECT_EQ(errors.back().severity, base::Severity::Error);
        EXPECT_NE(errors.back().text.find("\"music\""), std::string::npos) << errors.back().text;
        EXPECT_EQ(AudioManager::state().audios->count("nothing"), 0u);
        EXPECT_EQ(AudioManager::state()._playingMutexAudios->count("nothing"), 0u);
    }
}

// The routine is made before ClipMute(true) and started after it. The source ends up muted, so the
// mute is read when the routine runs, while the volume of 0.25 comes from the routine's own
// argument.
TEST_F(AudioManagerTest, ALoadedPooledClipPlaysWithTheRoutinesVolumeAndTheCurrentClipMute) {
    auto routine = manager->LoadSound("click", nullptr, false, 0.25f, false, 0, false);
    manager->ClipMute(true);
    manager->startRoutine(std::move(routine));
    const auto source = AudioManager::state()._playingMutexAudios->at("click");
    EXPECT_EQ(source->volume(), 0.25f);
    EXPECT_TRUE(source->mute());
    EXPECT_EQ(AudioManager::state().audios->count("click"), 1u);
}

// 22,050 samples at 44,100 per second are half a second. The mix interleaves two channels, so the
// index is halved to get a frame; the tone's first sample is sin(0) = 0, which puts the first
// audible one at 22,051.
TEST_F(AudioManagerTest, ADelayedMusicStartIsCountedInSamples) {
    manager->PlayMusicClip(clip("tone"), false, 22'050);
    run(1.0);
    const auto first = std::find_if(mix.begin(), mix.end(), [](float s) { return s != 0.0f; }) - mix.begin();
    EXPECT_EQ(first / 2, 22'051) << "half a second, and sin(0) is silent";
}

// A sine of amplitude 0.8 has an RMS of 0.8 / √2, about 0.566. The voice clip is silent, so the
// level during speech is that of the music alone, about 0.373.
TEST_F(AudioManagerTest, MusicDuckedDuringSpeechMeasures066OfItsLevel) {
    manager->PlayMusic("tone");
    run(0.5);
    const double full = rms(0.0, 0.5);
    EXPECT_NEAR(full, ToneAmplitude / std::sqrt(2.0), 1e-3);
    manager->PlaySpeech(clip("voice"));
    run(1.0);
    EXPECT_NEAR(rms(0.5, 1.5) / full, 0.66, 1e-3);
    run(0.5);
    EXPECT_NEAR(rms(1.5, 2.0) / full, 1.0, 1e-3);
}

// Half of 0.566 is about 0.283. The second part repeats the play with the mute on and wants exact
// zeros in the mix, not just a low level.
TEST_F(AudioManagerTest, AToneAtHalfTheSoundVolumeMeasuresHalfItsLevel) {
    manager->SoundVolume(0.5f);
    manager->PlayClip("tone");
    run(1.0);
    EXPECT_NEAR(rms(0.0, 1.0), 0.5 * ToneAmplitude / std::sqrt(2.0), 1e-3);
    manager->ClipMute(true);
    manager->PlayClip("tone");
    run(1.0);
    EXPECT_EQ(rms(1.0, 2.0), 0.0) << "a muted source contributes silence";
}

}  // namespace
