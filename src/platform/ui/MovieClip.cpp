// MovieClip — a timer per playing clip.
#include "platform/ui/MovieClip.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Timers.h"

namespace ui {

// Steps a clip through its frames with one repeating timer. timer_ is both the timer's handle and
// the playing flag, 0 meaning stopped. The timer's callback holds a bare this, so the timer must
// be removed before the clip is gone, here or in dispose.
MovieClip::~MovieClip() { Timers::remove(timer_); }

void MovieClip::setFrame(int frame) {
    const int count = frameCount > 0 ? frameCount : 1;
    // The remainder keeps the sign of frame: with 5 frames, -1 gives -1, and adding 5 makes it 4,
    // the last frame.
    frame_ = ((frame % count) + count) % count;
}

void MovieClip::setPlaying(bool playing) {
    if (playing == this->playing()) return;
    if (!playing) {
        Timers::remove(timer_);
        timer_ = 0;
        return;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(fps > 0)) throw std::invalid_argument("movie clip \"" + name() + "\" cannot play at " + std::to_string(fps) + " fps");
    // The rate is fixed here: a new fps counts only from the next start.
    timer_ = Timers::add(1.0 / fps, 0, [this] { setFrame(frame_ + 1); });
}

void MovieClip::dispose() {
    setPlaying(false);
    Object::dispose();
}

void MovieClip::setup(const pugi::xml_node& element) {
    Object::setup(element);
    frameCount = attributes::integer(element, "frames", frameCount);
    if (frameCount < 1) throw std::invalid_argument("<movie name=\"" + name() + "\">: frames must be at least 1");
    fps = attributes::number(element, "fps", fps);
    // Goes after the frame count, which it wraps by.
    setFrame(attributes::integer(element, "frame", frame_));
    setPlaying(attributes::boolean(element, "playing", playing()));
}

}  // namespace ui
