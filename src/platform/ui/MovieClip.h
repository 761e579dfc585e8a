// MovieClip — a frame animation: a number of frames shown in turn at a
// frame rate while playing, stepped by the stage's timers.
#pragma once

#include <cstdint>

#include "platform/ui/Object.h"

namespace ui {

class MovieClip : public Object {
public:
    ~MovieClip() override;

    const char* kind() const override { return "movie"; }

    int frameCount = 1;
    float fps = 12;
    int frame() const noexcept { return frame_; }
    // Wraps into [0, frameCount).
    void setFrame(int frame);
    bool playing() const noexcept { return timer_ != 0; }
    void setPlaying(bool playing);

    void dispose() override;
    // frames fps playing frame
    void setup(const pugi::xml_node& element) override;

private:
    int frame_ = 0;
    std::uint64_t timer_ = 0;
};

}  // namespace ui
