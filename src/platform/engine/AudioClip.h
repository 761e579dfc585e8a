// AudioClip — decoded sound: interleaved float PCM frames with their rate
// and channel count.  Bundles store clips as WAV, OGG or FLAC files, decoded
// with libsndfile straight from memory when the clip is loaded.
#pragma once

#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::AudioClip;

    // `data` holds whole frames of `channels` interleaved samples.  Throws
    // std::invalid_argument for a rate or channel count below 1 or a
    // partial frame.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data);

    // Throws FormatError for data libsndfile cannot read as audio.
    static std::shared_ptr<AudioClip> decode(std::string name, std::span<const std::uint8_t> file);
    // Reads the file's header only.
    static void probe(std::span<const std::uint8_t> file);

    int frequency() const noexcept { return frequency_; }
    int channels() const noexcept { return channels_; }
    // Frames (samples per channel).
    std::size_t samples() const noexcept { return data_.size() / static_cast<std::size_t>(channels_); }
    // Seconds: samples / frequency.
    double length() const noexcept { return static_cast<double>(samples()) / frequency_; }
    const std::vector<float>& data() const noexcept { return data_; }

private:
    int frequency_;
    int channels_;
    std::vector<float> data_;
};

}  // namespace engine
