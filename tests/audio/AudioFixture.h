// AudioFixture — a running macOS player engine whose in-app files hold a
// "music" bundle of generated clips (a 441 Hz tone of one second, a click
// of 0.2 s, a silent voice line of one second, eight short blips), the
// bundle manifest, and the audio manager on a persistent object; every
// mixed frame is captured.  The resource caches start empty in every test,
// as the manager's state does in the test's own world.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "base/Console.h"
#include "engine/BundleTestFiles.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "support/BundleFiles.h"
#include "support/TempDir.h"

class AudioFixture : public ::testing::Test {
protected:
    // At this rate a 441 Hz tone takes exactly 100 samples per cycle, so one second holds 441
    // whole cycles and loops without a jump.
    static constexpr int Rate = 44'100;
    static constexpr float ToneAmplitude = 0.8f;

    void SetUp() override {
        resetAll();
        engine::Settings& s = engine.settings();
        s.platform = engine::Platform::MacPlayer;
        s.inAppDataDirectory = inApp.path().string();
        s.persistentDataDirectory = doc.path().string();
        s.applicationDataDirectory = inApp.path().string();
        KSFramework::KResourceModule::Instance(false);
        writeMusicBundle();
        // The manifest has to be on disk by now, so writeMusicBundle comes first.
        KSFramework::ResMgr::PreloadManifest();
        engine.audioMixer().setOutput([this](std::span<const float> frames) {
            mix.insert(mix.end(), frames.begin(), frames.end());
        });
        managerObject = engine.createObject("AudioManager");
        // A position away from the origin lets a test tell a copied position from a default one.
        managerObject->transform().setPosition({3, 4, 5});
        managerObject->markSurvivesSceneLoad();
        manager = managerObject->addComponent<KSFramework::AudioManager>();
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
    }

    // The first sample is sin(0) = 0, which matters to a test that looks for the first audible
    // sample.
    static std::vector<float> sine(double seconds, float amplitude) {
        std::vector<float> samples;
        for (int i = 0; i < static_cast<int>(seconds * Rate); ++i)
            samples.push_back(amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 441 * i / Rate)));
        return samples;
    }
    static base::Bytes wav(const std::vector<float>& samples) {
        return bundle_test::sound(SF_FORMAT_WAV | SF_FORMAT_FLOAT, Rate, 1, samples);
    }

    void writeMusicBundle() {
        engine::BundleWriter music;
        music.addAudioClip("tone", wav(sine(1.0, ToneAmplitude)));
        music.addAudioClip("click", wav(sine(0.2, 0.5f)));
        music.addAudioClip("voice", wav(std::vector<float>(Rate, 0.0f)));
        for (int i = 0; i < 8; ++i) music.addAudioClip("blip" + std::to_string(i), wav(sine(0.1, 0.1f)));
        writeBundle(musicKey(), music);
        testing_support::writeManifest(inApp, "MacOS", {musicKey()});
    }
    // Bundle and manifest must use the same "MacOS" folder, which musicFile() repeats when a test
    // needs the path.
    void writeBundle(const std::string& key, const engine::BundleWriter& bundle) const {
        testing_support::writeBundle(inApp, "MacOS", key, bundle);
    }
    std::filesystem::path musicFile() const { return inApp.path() / "Bundles/MacOS" / musicKey(); }
    static std::string musicKey() { return KSFramework::ResMgr::Current().GetBundleName("music"); }

    // A clip from the music bundle, loaded directly.
    std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
        // This bypasses the manager's clip cache. The loaded bundle is dereferenced unchecked, so
        // the bundle file must still exist or the bundle be loaded already.
        return KSFramework::ResMgr::Current().LoadBundleSync(musicKey())->loadAsset<engine::AudioClip>(name);
    }
    // Rounding matters because 0.15 / 0.05 comes out just under 3 in floating point, and
    // truncation would lose a frame.
    void run(double seconds, double frame = 0.05) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) engine.step(frame);
    }
    // RMS over both channels of the mix between two times.
    double rms(double from, double to) const {
        // Times become whole frames first and are then doubled for the two channels, so a window
        // starts on a left sample: 0.5 s gives frame 22050 and index 44100. The end is clipped to
        // what has been mixed, and an empty window yields 0.
        const auto first = static_cast<std::size_t>(from * Rate) * 2;
        const auto last = std::min(mix.size(), static_cast<std::size_t>(to * Rate) * 2);
        double sum = 0;
        for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        return last > first ? std::sqrt(sum / static_cast<double>(last - first)) : 0.0;
    }
    std::size_t audioObjects() const {
        std::size_t count = 0;
        // Only direct children are counted. The clip and speech sources sit on such objects too,
        // so the count includes them beside the pooled ones.
        for (engine::SceneObject* child : managerObject->children())
            if (child->name() == "AudioObject") ++count;
        return count;
    }

    engine::Engine engine;
    testing_support::TempDir inApp;
    testing_support::TempDir doc;
    base::ConsoleCapture console;
    std::vector<float> mix;
    // Both pointers are borrowed from the engine and are never deleted here.
    engine::SceneObject* managerObject = nullptr;
    KSFramework::AudioManager* manager = nullptr;
};
