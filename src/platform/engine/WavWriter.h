// WavWriter — records the mixer's output as a 16-bit PCM, stereo, 44,100 Hz
// WAV file.  The file is written under a temporary name beside the target
// and takes the target's name only in finish(), so that a run that fails
// half-way leaves no half-written file (and an older file of that name as
// it was).  Samples beyond -1..1 are clipped, not wrapped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

struct sf_private_tag;

namespace engine {

class WavWriter {
public:
    // Throws std::runtime_error naming the file when it cannot be created.
    explicit WavWriter(std::filesystem::path target);
    // Without finish(), removes the temporary file.
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Interleaved stereo frames.  Throws std::runtime_error when the disk
    // refuses them.
    void write(std::span<const float> frames);
    // Completes the file and moves it to the target name.
    void finish();

    std::uint64_t framesWritten() const noexcept { return frames_; }

private:
    std::filesystem::path target_;
    std::filesystem::path partial_;
    sf_private_tag* file_ = nullptr;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
