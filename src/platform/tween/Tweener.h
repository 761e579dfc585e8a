// Tweener — a tween of one value (a position, a scale, a colour, a plain
// number) along its track, from the value it has at the start to the end
// value, or the other way round (setFrom).  Made by TweenManager::to, the
// shortcuts and the virtual tweens.
#pragma once

#include <memory>

#include "platform/tween/Track.h"
#include "platform/tween/Tween.h"

namespace tween {

class Tweener : public Tween {
public:
    // Throws std::invalid_argument for a negative or non-finite duration.
    Tweener(std::unique_ptr<Track> track, double duration) : Tween(duration), track_(std::move(track)) {}

    const char* kind() const override { return "tweener"; }

    // Before it starts: the end value is an offset from the start value.
    std::shared_ptr<Tweener> setRelative(bool relative = true);
    // Before it starts: it runs from the end value back to the value it had.
    std::shared_ptr<Tweener> setFrom();

protected:
    void begin() override { track_->begin(relative_, reversed_); }
    void apply(double fraction, int loop) override;

private:
    std::unique_ptr<Track> track_;
    bool relative_ = false;
    bool reversed_ = false;
};

}  // namespace tween
