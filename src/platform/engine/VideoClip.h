// VideoClip — a video file from a bundle, with its length in seconds and
// its frame count (read from the movie's video track; 0 when the file has
// none).  The headless engine does not decode video: the video player plays
// a clip by its length and frame count on the virtual clock.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/SharedBytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class VideoClip : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::VideoClip;

    // Throws std::invalid_argument for a negative or non-finite length.
    VideoClip(std::string name, double length, SharedBytes file);

    // The payload: the length as a little-endian double, then the file.
    static base::Bytes encode(double length, std::span<const std::uint8_t> file);
    // `payload` is a range of a shared block; the file stays a range of it.
    static std::shared_ptr<VideoClip> decode(std::string name, const SharedBytes& payload);

    double length() const noexcept { return length_; }
    std::uint64_t frameCount() const noexcept { return frameCount_; }
    std::span<const std::uint8_t> bytes() const noexcept { return file_.span(); }

private:
    double length_;
    SharedBytes file_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
