// Tweener — relative and reversed tracks, incremental loops.
#include "platform/tween/Tweener.h"

namespace tween {

std::shared_ptr<Tweener> Tweener::setRelative(bool relative) {
    // Just stored here: begin() hands the flag to the track, so it has to be set before that.
    relative_ = relative;
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

std::shared_ptr<Tweener> Tweener::setFrom() {
    reversed_ = true;
    return std::static_pointer_cast<Tweener>(shared_from_this());
}

void Tweener::apply(double fraction, int loop) {
    // Incremental adds the loop number: loop 2 at fraction 0.25 gives 2.25, past the track's end,
    // while other types give 0.25.
    const double progress = loopType() == LoopType::Incremental ? loop + fraction : fraction;
    track_->apply(static_cast<float>(progress));
}

}  // namespace tween
