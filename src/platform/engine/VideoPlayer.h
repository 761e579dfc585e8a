// VideoPlayer — plays a video clip on the virtual clock: while playing, its
// time runs with the frames' game time up to the clip's length (then it
// stops), and the frame shown is the clip's frame at that time.  The first
// frame shown makes the target texture, which then stands for the picture
// (the headless engine decodes no pixels).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/VideoClip.h"

namespace engine {

class VideoPlayer : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<VideoPlayer>(*this); }

    const std::shared_ptr<VideoClip>& clip() const noexcept { return clip_; }
    // From the start of the new clip; playing or paused as before.
    void setClip(std::shared_ptr<VideoClip> clip);

    void play() { playing_ = clip_ != nullptr; }
    void pause() { playing_ = false; }
    bool isPlaying() const noexcept { return playing_; }
    double time() const noexcept { return time_; }
    // The index of the frame shown; -1 before the first.
    std::int64_t frame() const noexcept { return frame_; }
    // Every frame change since the player was made.
    std::uint64_t framesShown() const noexcept { return framesShown_; }
    // Null until a frame has been shown.
    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    // The texture frames are drawn into.
    const std::shared_ptr<Texture2D>& targetTexture() const noexcept { return target_; }

protected:
    void update() override;

private:
    std::shared_ptr<VideoClip> clip_;
    std::shared_ptr<Texture2D> target_ = std::make_shared<Texture2D>("video target", 16, 16);
    std::shared_ptr<Texture2D> texture_;
    bool playing_ = false;
    double time_ = 0;
    std::int64_t frame_ = -1;
    std::uint64_t framesShown_ = 0;
};

}  // namespace engine
