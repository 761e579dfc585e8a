// VideoPlayer — time and frame on the virtual clock.
#include "platform/engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

// Advances a clip by game time and works out which of its frames is showing. setClip() rewinds but
// keeps the playing state unless the clip is null; update() then moves the time and counts a frame
// only when its index changes.
void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip) {
    clip_ = std::move(clip);
    time_ = 0;
    frame_ = -1;
    if (!clip_) playing_ = false;
}

void VideoPlayer::update() {
    if (!playing_ || !clip_) return;
    const double length = clip_->length();
    time_ = std::min(time_ + engine().deltaTime(), length);
    if (time_ >= length) playing_ = false;
    const std::uint64_t frames = clip_->frameCount();
    if (frames == 0) return;
    const auto at = length > 0 ? static_cast<std::int64_t>(std::floor(time_ / length * static_cast<double>(frames))) : 0;
    // At the clip's end the quotient equals the frame count: of 50 frames, 50 is cut to 49.
    const std::int64_t frame = std::min<std::int64_t>(at, static_cast<std::int64_t>(frames) - 1);
    if (frame == frame_) return;
    frame_ = frame;
    ++framesShown_;
    texture_ = target_;
}

}  // namespace engine
