// WavWriter — libsndfile writing, under a temporary name until finished.
#include "platform/engine/WavWriter.h"

#include "platform/engine/AudioMixer.h"

#include <sndfile.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace engine {

// Streams mixer output through libsndfile into a ".partial" file. The constructor opens it,
// write() appends, and finish() closes and renames it. A null file_ means finished: a second
// finish() does nothing and write() throws.
WavWriter::WavWriter(std::filesystem::path target)
    : target_(std::move(target)), partial_(target_.string() + ".partial") {
    SF_INFO info{};
    info.samplerate = AudioMixer::SampleRate;
    info.channels = AudioMixer::Channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file_ = sf_open(partial_.c_str(), SFM_WRITE, &info);
    if (!file_)
        throw std::runtime_error("cannot write the audio file " + target_.string() + ": " + sf_strerror(nullptr));
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
    if (!file_) return;
    sf_close(file_);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(partial_, ignored);
}

void WavWriter::write(std::span<const float> frames) {
    if (!file_) throw std::logic_error("the audio file " + target_.string() + " is already finished");
    // The span counts samples, libsndfile counts frames: 1024 stereo samples make 512 frames, and
    // a leftover odd sample is dropped.
    const auto count = static_cast<sf_count_t>(frames.size() / AudioMixer::Channels);
    if (sf_writef_float(file_, frames.data(), count) != count)
        throw std::runtime_error("writing the audio file " + target_.string() + " failed: " + sf_strerror(file_));
    frames_ += static_cast<std::uint64_t>(count);
}

void WavWriter::finish() {
    if (!file_) return;
    const int closed = sf_close(file_);
    // Cleared before anything below can throw, so that the destructor never closes the handle a
    // second time.
    file_ = nullptr;
    if (closed != 0) {
        std::error_code ignored;
        std::filesystem::remove(partial_, ignored);
        throw std::runtime_error("completing the audio file " + target_.string() + " failed");
    }
    std::filesystem::rename(partial_, target_);
}

}  // namespace engine
