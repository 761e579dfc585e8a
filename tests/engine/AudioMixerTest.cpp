// AudioMixerTest — audio sources heard through the mixer: the captured mix
// of known tones checked sample by sample and by RMS, delayed starts, loops,
// mute, volume, resampling and the end of playback; and the WAV file the
// mix is written to.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/WavWriter.h"
#include "support/TempDir.h"

namespace {

using engine::AudioMixer;
// Mixer frames per second, used below to turn times into frame numbers: 1.5 s is frame 66150.
constexpr int Rate = AudioMixer::SampleRate;

// `seconds` of a sine at `hertz` with the given amplitude, on every channel.
std::shared_ptr<engine::AudioClip> sine(double seconds, int frequency = Rate, int channels = 1, double hertz = 441,
                                        float amplitude = 0.8f) {
    // Values are interleaved, one per channel for each frame. At the default rate 441 Hz repeats
    // every 100 frames, which makes the expected values easy to work out.
    std::vector<float> data;
    const auto frames = static_cast<int>(seconds * frequency);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data.push_back(amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * i / frequency)));
    return std::make_shared<engine::AudioClip>("sine", frequency, channels, std::move(data));
}

// Records all the mixer puts out, so a test can start sources, run the clock and then inspect
// single frames or stretches of the mix.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The frames are copied into mix because the callback is handed a view, while the tests
        // read the samples long after the step that made them.
        engine.audioMixer().setOutput([this](std::span<const float> frames) {
            mix.insert(mix.end(), frames.begin(), frames.end());
        });
    }

    // Each call makes a new object with its own source and doesn't start it, so tests can set
    // volume, loop or mute first.
    engine::AudioSource* source(std::shared_ptr<engine::AudioClip> clip) {
        auto* added = engine.createObject("speaker")->addComponent<engine::AudioSource>();
        added->setClip(std::move(clip));
        return added;
    }
    // Frames of 1/30 s until `seconds` of game time have passed.
    void run(double seconds) {
        // Rounds instead of truncating, so a product just under a whole number doesn't lose a
        // frame. One step is 44100 / 30 = 1470 mixer frames.
        const int frames = static_cast<int>(std::lround(seconds * 30));
        for (int i = 0; i < frames; ++i) engine.step(1.0 / 30);
    }
    // The mix is interleaved stereo, two values to a frame.
    std::size_t frames() const { return mix.size() / 2; }
    float left(std::size_t frame) const { return mix[2 * frame]; }
    float right(std::size_t frame) const { return mix[2 * frame + 1]; }
    // RMS over both channels of frames [from, to).
    double rms(std::size_t from, std::size_t to) const {
        // Needs from to be less than to, since an empty stretch would divide zero by zero.
        double sum = 0;
        for (std::size_t i = 2 * from; i < 2 * to; ++i) sum += static_cast<double>(mix[i]) * mix[i];
        return std::sqrt(sum / static_cast<double>(2 * (to - from)));
    }
    // Returns the first frame with a value other than exactly zero on either channel, or the total
    // number of frames if the whole mix is silent.
    std::size_t firstSound() const {
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (mix[i] != 0.0f) return i / 2;
        return mix.size() / 2;
    }

    engine::Engine engine;
    std::vector<float> mix;
};

// The mixer produces as many frames as game time has passed, whether or not a source plays: 1.25 s
// gives 55125.
TEST_F(AudioMixerTest, TheMixFollowsTheVirtualClockToTheSample) {
    run(1.0);
    EXPECT_EQ(frames(), static_cast<std::size_t>(Rate));
    EXPECT_EQ(engine.audioMixer().position(), static_cast<std::uint64_t>(Rate));
    engine.step(0.25);
    EXPECT_EQ(frames(), static_cast<std::size_t>(Rate * 1.25));
    EXPECT_EQ(rms(0, frames()), 0.0) << "nothing plays: silence";
}

TEST(AudioMixer, AnUnrecordedSilentFrameOfAnyLengthOnlyMovesTheTimeline) {
    engine::Engine engine;
    // With steps of an hour the year takes 8760 fixed steps.
    engine.setFixedDeltaTime(3600);  // a year of fixed steps is not what this is about
    engine.step(365.0 * 24 * 3600);
    // The position is about 1.39 * 10^12 frames, far beyond 32 bits, so the product is computed in
    // 64 bits from its first factor.
    EXPECT_EQ(engine.audioMixer().position(), std::uint64_t{365} * 24 * 3600 * Rate);
}

TEST(AudioMixer, WithNothingRecordedSourcesStillEndWithTheirClips) {
    engine::Engine engine;
    auto* speaker = engine.createObject("speaker")->addComponent<engine::AudioSource>();
    speaker->setClip(sine(0.5));
    speaker->play();
    // 14 steps come to 0.467 s, just short of the clip's 0.5 s; the fifteenth reaches the end and
    // must stop the source, though no output is set.
    for (int i = 0; i < 14; ++i) engine.step(1.0 / 30);
    EXPECT_TRUE(speaker->isPlaying());
    EXPECT_NEAR(speaker->time(), 14.0 / 30, 1e-4);
    engine.step(1.0 / 30);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioMixerTest, AToneAtHalfVolumeMeasuresHalfItsRms) {
    // The clip is longer than the run, so its end can't lower the measured level.
    auto* speaker = source(sine(2.0));
    speaker->setVolume(0.5f);
    speaker->play();
    run(1.0);
    // A sine of amplitude A has an RMS of A / sqrt(2); 441 Hz fits whole periods into the second.
    EXPECT_NEAR(rms(0, frames()), 0.5 * 0.8 / std::sqrt(2.0), 1e-4);
    // Frame 25 is a quarter of the 100-frame period, where the sine peaks, so the value is 0.5 *
    // 0.8 = 0.4.
    EXPECT_FLOAT_EQ(left(25), 0.5f * 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * 441 * 25 / Rate)));
    EXPECT_EQ(left(25), right(25)) << "a one-channel clip plays equally on both channels";
}

TEST_F(AudioMixerTest, ADelayOf44100SamplesStartsExactlyOneSecondIn) {
    auto* speaker = source(sine(0.5));
    // The delay is counted in mixer frames, not seconds.
    speaker->play(44'100);
    EXPECT_TRUE(speaker->isPlaying()) << "waiting to start counts as playing";
    run(0.5);
    // While the source waits, its place in the clip stays at 0.
    EXPECT_EQ(speaker->time(), 0.0);
    run(1.5);
    EXPECT_EQ(firstSound(), 44'101u) << "sin(0) is silent: the clip's second sample is the first heard";
    EXPECT_EQ(left(44'100), 0.0f);
    EXPECT_FLOAT_EQ(left(44'101), 0.8f * static_cast<float>(std::sin(2 * std::numbers::pi * 441 / Rate)));
    EXPECT_FALSE(speaker->isPlaying()) << "the half-second clip ended at 1.5 s";
    EXPECT_EQ(rms(Rate * 3 / 2, frames()), 0.0);
}

// The clip runs 0.3 s muted and then has 0.2 s left, so the second run of 0.3 s takes it past its
// end.
TEST_F(AudioMixerTest, AMutedSourceIsSilentButKeepsItsPlace) {
    auto* speaker = source(sine(0.5));
    speaker->setMute(true);
    speaker->play();
    run(0.3);
    EXPECT_EQ(rms(0, frames()), 0.0);
    EXPECT_NEAR(speaker->time(), 0.3, 1e-6);
    speaker->setMute(false);
    run(0.3);
    // Covers the audible part from 0.3 s to 0.5 s, where a sine of 0.8 measures about 0.57.
    EXPECT_GT(rms(Rate * 3 / 10 + 1, Rate / 2), 0.5);
    EXPECT_FALSE(speaker->isPlaying()) << "muted time counted towards the clip's end";
}

TEST_F(AudioMixerTest, ALoopRepeatsTheClipSampleForSample) {
    const auto clip = sine(0.1, Rate, 1, 100);  // 4410 frames, ten periods
    auto* speaker = source(clip);
    speaker->setLoop(true);
    speaker->play();
    run(1.0);
    EXPECT_TRUE(speaker->isPlaying());
    // The chosen frames lie around the first seam, where 4410 must be the clip's frame 0 again,
    // and deep in later passes: 30000 falls on 3540 and 44099 on the last frame, 4409. Equal rates
    // and full volume let the values be compared exactly.
    for (std::size_t frame : {0u, 4409u, 4410u, 4411u, 30'000u, 44'099u})
        EXPECT_EQ(left(frame), clip->data()[frame % 4410]) << "frame " << frame;
}

TEST_F(AudioMixerTest, PlayingAgainRestartsFromTheStart) {
    auto* speaker = source(sine(2.0));
    speaker->play();
    run(1.0);
    EXPECT_NEAR(speaker->time(), 1.0, 1e-6);
    // Calling play on a source that is already playing puts it back to 0 instead of being ignored.
    speaker->play();
    EXPECT_EQ(speaker->time(), 0.0);
    run(0.5);
    EXPECT_NEAR(speaker->time(), 0.5, 1e-6);
    // Stops at 1.5 s on the mixer's timeline, so the mix must be silent from frame Rate * 3 / 2
    // on.
    speaker->stop();
    EXPECT_FALSE(speaker->isPlaying());
    run(0.5);
    EXPECT_EQ(rms(Rate * 3 / 2, frames()), 0.0);
}

// Left and right get different values, so swapped or blended channels would show. Two sources sum
// to 0.25 + 0.25 = 0.5 on the left and -0.5 - 0.5 = -1 on the right.
TEST_F(AudioMixerTest, SourcesAddUpAndStereoKeepsItsChannels) {
    std::vector<float> pair;
    for (int i = 0; i < Rate; ++i) pair.insert(pair.end(), {0.25f, -0.5f});
    source(std::make_shared<engine::AudioClip>("pair", Rate, 2, pair))->play();
    source(std::make_shared<engine::AudioClip>("pair", Rate, 2, pair))->play();
    run(0.5);
    EXPECT_FLOAT_EQ(left(100), 0.5f);
    EXPECT_FLOAT_EQ(right(100), -1.0f);
}

TEST_F(AudioMixerTest, OtherRatesAreResampledTo44100) {
    // 22,050 Hz: each clip frame lasts two mixer frames, and the tone keeps its pitch and level.
    auto* speaker = source(sine(1.0, 22'050, 1, 441));
    speaker->play();
    run(0.9);
    EXPECT_TRUE(speaker->isPlaying());
    // Time is reported in seconds of the clip, so the different rate must not halve or double it.
    EXPECT_NEAR(speaker->time(), 0.9, 1e-4);
    EXPECT_NEAR(rms(0, frames()), 0.8 / std::sqrt(2.0), 2e-3);
    EXPECT_NEAR(left(1000), 0.8 * std::sin(2 * std::numbers::pi * 441 * 1000 / Rate), 2e-3);
    // Brings the total to 1.1 s, past the end of the one-second clip.
    run(0.2);
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_EQ(rms(Rate + 1, frames()), 0.0);
}

// First a source without a clip ignores play; then a clip ends while its source is playing it.
TEST_F(AudioMixerTest, AClipDestroyedWithItsBundleStopsItsSource) {
    auto* speaker = engine.createObject("speaker")->addComponent<engine::AudioSource>();
    speaker->play();
    EXPECT_FALSE(speaker->isPlaying()) << "no clip, nothing to play";

    // Test-only clip that lets the test call destroyUnloaded itself, without building and
    // unloading a bundle.
    struct Unloaded : engine::AudioClip {
        using AudioClip::AudioClip;
        void unload() { destroyUnloaded(); }
    };
    // One second of a constant level, longer than the 0.2 s run in all, so the source can't stop
    // just because the clip ran out.
    auto clip = std::make_shared<Unloaded>("gone", Rate, 1, std::vector<float>(Rate, 0.5f));
    speaker->setClip(clip);
    speaker->play();
    run(0.1);
    clip->unload();
    // The test still holds the clip's memory, but the source must already treat an ended clip as
    // none.
    EXPECT_EQ(speaker->clip(), nullptr);
    run(0.1);
    EXPECT_FALSE(speaker->isPlaying());
}

TEST_F(AudioMixerTest, VolumesAreClamped) {
    auto* speaker = source(nullptr);
    // NaN fails every comparison with the limits, so a plain clamp can let it through; it has to
    // be stored as 0, which is silence.
    for (auto [set, stored] : {std::pair{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {NAN, 0.0f}}) {
        speaker->setVolume(set);
        EXPECT_EQ(speaker->volume(), stored) << set;
    }
}

TEST(WavWriter, WritesSixteenBitStereoAt44100AndOnlyWhenFinished) {
    testing_support::TempDir dir;
    const auto target = dir.path() / "mix.wav";
    {
        engine::WavWriter writer(target);
        std::vector<float> frames;
        // The left channel stays in range while the right alternates between -2 and 2, starting
        // with -2, to go past both limits.
        for (int i = 0; i < 1000; ++i) frames.insert(frames.end(), {0.5f, i % 2 ? 2.0f : -2.0f});
        writer.write(frames);
        EXPECT_FALSE(std::filesystem::exists(target)) << "not before the file is complete";
        writer.finish();
    }
    // libsndfile expects the format field to be zero when a file is opened for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(target.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44'100);
    EXPECT_EQ(info.frames, 1000);
    // Room for two stereo frames, ordered left, right, left, right.
    std::vector<short> read(4);
    sf_readf_short(file, read.data(), 2);
    sf_close(file);
    // 0.5 * 32768 = 16384. The right values meet the two ends of the 16-bit range, -32768 and
    // 32767.
    EXPECT_EQ(read[0], 16384);
    EXPECT_EQ(read[1], -32768) << "clipped, not wrapped";
    EXPECT_EQ(read[3], 32767);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}

// Without finish the writer's end must discard what it wrote, so a run that breaks off leaves no
// partial file.
TEST(WavWriter, AnUnfinishedFileLeavesNothingAndABadPathIsAClearError) {
    testing_support::TempDir dir;
    {
        engine::WavWriter writer(dir.path() / "half.wav");
        writer.write(std::vector<float>(200, 0.1f));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    try {
        // The constructor itself must fail, before any samples are mixed for nothing, and the
        // message has to name the path.
        engine::WavWriter writer(dir.path() / "missing" / "mix.wav");
        FAIL() << "no error for a directory that does not exist";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("missing/mix.wav"), std::string::npos) << error.what();
    }
}

}  // namespace
