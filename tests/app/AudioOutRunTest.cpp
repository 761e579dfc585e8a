// AudioOutRunTest — `kshost run --audio-out` on the packed sample game: the
// WAV holds the whole run (16-bit PCM, stereo, 44,100 Hz), the click and
// the music the game's entry script plays can be heard in it, and a file
// that cannot be written is a clear error with no file left behind.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

TEST(AudioOutRun, TheWavHoldsWhatTheSampleGamePlayed) {
    testing_support::TempDir dir;
    const auto wav = dir.path() / "run.wav";
    const testing_support::ProgramResult run = testing_support::runProgram(
        KS_KSHOST,
        {"run", KS_SAMPLE_GAME, "--frames", "60", "--fast", "--data", (dir.path() / "doc").string(), "--audio-out",
         wav.string()},
        60);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;

    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samplerate, 44'100);
    EXPECT_EQ(info.frames, 2 * 44'100) << "60 frames at 30 a second";
    std::vector<float> samples(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);

    // The game enters in its first frames; from then on music and click sound.
    const auto rmsOf = [&](double from, double to) {
        double sum = 0;
        const auto first = static_cast<std::size_t>(from * 44'100) * 2, last = static_cast<std::size_t>(to * 44'100) * 2;
        for (std::size_t i = first; i < last; ++i) sum += samples[i] * samples[i];
        return std::sqrt(sum / static_cast<double>(last - first));
    };
    EXPECT_GT(rmsOf(0.2, 2.0), 0.05);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "the WAV and the documents";
}

TEST(AudioOutRun, AnUnwritableFileIsAnErrorBeforeTheGameStarts) {
    testing_support::TempDir dir;
    const auto wav = dir.path() / "no-such-dir" / "run.wav";
    const testing_support::ProgramResult run = testing_support::runProgram(
        KS_KSHOST,
        {"run", KS_SAMPLE_GAME, "--frames", "5", "--fast", "--data", (dir.path() / "doc").string(), "--audio-out",
         wav.string()},
        60);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("cannot write the audio file " + wav.string()), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("HotUpdate New"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(wav.parent_path()));
}

TEST(AudioOutRun, TheOptionIsInTheHelp) {
    const testing_support::ProgramResult help = testing_support::runProgram(KS_KSHOST, {"--help"}, 30);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--audio-out FILE.wav"), std::string::npos) << help.out;
}

}  // namespace
