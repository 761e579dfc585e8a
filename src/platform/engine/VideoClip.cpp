// VideoClip — its payload layout.
#include "platform/engine/VideoClip.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/Mp4Boxes.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Turns a length and a movie file into a payload and back, with one length test shared by all
// paths; it refuses NaN, infinities and negatives but accepts 0. The frame count is not in the
// payload: each construction counts it again from the file.
bool validLength(double length) { return std::isfinite(length) && length >= 0; }

}  // namespace

VideoClip::VideoClip(std::string name, double length, SharedBytes file)
    : Asset(std::move(name)), length_(length), file_(std::move(file)) {
    if (!validLength(length_))
        throw std::invalid_argument("video clip \"" + this->name() + "\" needs a length of 0 seconds or more");
    // A movie whose sample table cannot be read still plays, frameless.
    try {
        // Reads file_, since the parameter was moved from; no count becomes 0.
        frameCount_ = mp4::videoFrameCount(file_.span()).value_or(0);
    } catch (const std::invalid_argument&) {
        // Other exception types still leave the constructor.
        frameCount_ = 0;
    }
}

base::Bytes VideoClip::encode(double length, std::span<const std::uint8_t> file) {
    if (!validLength(length)) throw std::invalid_argument("a video clip needs a length of 0 seconds or more");
    LittleEndianWriter out;
    out.f64(length);
    out.bytes(file);
    return out.take();
}

std::shared_ptr<VideoClip> VideoClip::decode(std::string name, const SharedBytes& payload) {
    LittleEndianReader in(payload.span());
    const double length = in.f64("video length");
    // Tested before construction, so bad data raises FormatError, not the constructor's
    // std::invalid_argument.
    if (!validLength(length)) throw FormatError("the video length is not a number of seconds");
    return std::make_shared<VideoClip>(std::move(name), length, payload.slice(in.position()));
}

}  // namespace engine
