// Audio clips: WAV and FLAC decoded from memory with their rate, channels,
// frames and length; damaged or foreign data refused.
#include "BundleTestFiles.h"

#include "platform/engine/AudioClip.h"
#include "platform/engine/FormatError.h"

#include <gtest/gtest.h>

#include <string>

using engine::AudioClip;
using base::Bytes;
using engine::FormatError;

namespace {

// Writes a known tone in each format, decodes it and compares the clip's properties and each value
// with the source.
TEST(AudioClip, DecodesWavAndFlacFromMemory) {
    const struct {
        const char* label;
        int format;
        int frequency;
        int channels;
        // Frames per channel, so 5000 stereo frames carry 10000 values.
        int frames;
        // A 16-bit step is 1 / 32768, about 0.00003, so 1e-4 allows for the rounding. Float
        // samples are stored as they are and must match exactly.
        float tolerance;
    } cases[] = {
        {"wav 16-bit one channel", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 4410, 1e-4f},
        {"wav float stereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 2, 5000, 0},
        {"flac 16-bit stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2, 9600, 1e-4f},
    };
    for (const auto& c : cases) {
        const auto samples = bundle_test::tone(c.frequency, c.channels, c.frames);
        auto clip = AudioClip::decode("clip", bundle_test::sound(c.format, c.frequency, c.channels, samples));
        EXPECT_EQ(clip->frequency(), c.frequency) << c.label;
        EXPECT_EQ(clip->channels(), c.channels) << c.label;
        EXPECT_EQ(clip->samples(), static_cast<std::size_t>(c.frames)) << c.label;
        // For the first case this is 4410 / 44100 = 0.1 s.
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(c.frames) / c.frequency) << c.label;
        // Ends the test on a size mismatch before the loop can index past the shorter block.
        ASSERT_EQ(clip->data().size(), samples.size()) << c.label;
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(clip->data()[i], samples[i], c.tolerance) << c.label << " sample " << i;
    }
}

// A complete header with zero frames is a valid file, unlike the bare 12-byte header refused in
// the next test.
TEST(AudioClip, AnEmptyWavIsAClipOfNoLength) {
    auto clip = AudioClip::decode("silence", bundle_test::wav(8000, 1, 0));
    EXPECT_EQ(clip->samples(), 0u);
    EXPECT_EQ(clip->length(), 0.0);
}

// decode and probe must agree on what they refuse, so both get the same data and must throw the
// same type.
TEST(AudioClip, RefusesWhatIsNotAudio) {
    Bytes header = bundle_test::wav(8000, 1, 100);
    header.resize(12);  // "RIFF", size, "WAVE" and nothing more
    const struct {
        const char* label;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'}},
        {"png", bundle_test::png(2, 2)},
        {"riff header only", header},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(AudioClip::decode("bad", c.data), FormatError) << c.label;
        EXPECT_THROW(AudioClip::probe(c.data), FormatError) << c.label;
    }
}

TEST(AudioClip, CutFilesNeverReadPastTheirEnd) {
    // libsndfile may accept a file cut inside its sample data (fewer
    // frames); whatever it does, it must not read outside the block, which
    // the sanitizer build checks.
    const Bytes whole = bundle_test::wav(8000, 2, 300);
    // Tries each shorter length, from no bytes at all up to one byte missing.
    for (std::size_t keep = 0; keep < whole.size(); ++keep) {
        // Either result is accepted, a clip of at most 300 frames or a FormatError; another
        // exception type would escape and fail the test.
        try {
            auto clip = AudioClip::decode("cut", std::span(whole).first(keep));
            EXPECT_LE(clip->samples(), 300u) << keep;
        } catch (const FormatError&) {
        }
    }
}

// Arguments that can't form a clip are the caller's error, so they throw invalid_argument and not
// FormatError. Three values over two channels would be one and a half frames, and a rate of 0
// leaves the length undefined.
TEST(AudioClip, RefusesPartialFramesAndNoRate) {
    EXPECT_THROW(AudioClip("c", 44100, 2, std::vector<float>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 0, 1, {}), std::invalid_argument);
    EXPECT_THROW(AudioClip("c", 44100, 0, {}), std::invalid_argument);
}

}  // namespace
