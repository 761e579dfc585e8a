// PinchGesture — two tracked touches.
#include "platform/ui/PinchGesture.h"

#include <cmath>
#include <stdexcept>

#include "platform/ui/EventContext.h"
#include "platform/ui/Object.h"

namespace ui {

// Turns a host's touch events into pinch events. The three listeners pass touches to began, moved
// and ended, which share touches_, startDistance_ and pinching_. They hold the gesture weakly, so
// the host does not keep it alive and a late event finds nothing to call. The caller must
// therefore keep the returned pointer.
std::shared_ptr<PinchGesture> PinchGesture::attach(Object& host) {
    if (host.isDisposed()) throw std::invalid_argument("a pinch gesture needs a live host");
    std::shared_ptr<PinchGesture> gesture(new PinchGesture(host));
    const std::weak_ptr<PinchGesture> weak = gesture;
    gesture->listeners_[0] = host.listener(events::TouchBegin)->add([weak](EventContext& context) {
        if (auto live = weak.lock()) live->began(context);
    });
    gesture->listeners_[1] = host.listener(events::TouchMove)->add([weak](EventContext& context) {
        if (auto live = weak.lock()) live->moved(context);
    });
    gesture->listeners_[2] = host.listener(events::TouchEnd)->add([weak](EventContext& context) {
        if (auto live = weak.lock()) live->ended(context);
    });
    return gesture;
}

PinchGesture::~PinchGesture() { dispose(); }

// Takes the listeners off by the ids kept in attach's order. Clearing host_ makes a second call,
// such as the destructor's, do nothing.
void PinchGesture::dispose() {
    if (Object* host = host_.get()) {
        host->listener(events::TouchBegin)->remove(listeners_[0]);
        host->listener(events::TouchMove)->remove(listeners_[1]);
        host->listener(events::TouchEnd)->remove(listeners_[2]);
    }
    host_ = nullptr;
}

void PinchGesture::fire(const char* type) {
    // Scripts may keep the context: it is shared.
    const auto context = std::make_shared<EventContext>();
    context->type = type;
    context->sender = context->initiator = host_;
    deliver(*context);
}

float PinchGesture::distance() const {
    // Needs two entries in touches_; both callers check the size first.
    const engine::Vector2 a = touches_.begin()->second, b = std::next(touches_.begin())->second;
    return std::hypot(b.x - a.x, b.y - a.y);
}

void PinchGesture::began(const EventContext& context) {
    // Two touches are enough: a third is not tracked, so its moves and its end are ignored as
    // well.
    if (!context.inputEvent || touches_.size() >= 2) return;
    touches_[context.inputEvent->touchId] = {context.inputEvent->x, context.inputEvent->y};
    if (touches_.size() == 2) startDistance_ = distance();
}

void PinchGesture::moved(const EventContext& context) {
    if (!context.inputEvent) return;
    const auto found = touches_.find(context.inputEvent->touchId);
    if (found == touches_.end()) return;
    found->second = {context.inputEvent->x, context.inputEvent->y};
    // Two touches that began at the same point have a start distance of 0, so they never pinch and
    // the division below is avoided.
    if (touches_.size() < 2 || startDistance_ <= 0) return;
    const float scale = distance() / startDistance_;
    // The first change is measured from 1. With a start distance of 100, a move to 150 gives scale
    // 1.5 and delta 0.5; a move on to 120 gives 1.2 and -0.3.
    if (!pinching_) {
        pinching_ = true;
        scale_ = 1;
        fire("onBegin");
    }
    delta_ = scale - scale_;
    scale_ = scale;
    fire("onAction");
}

void PinchGesture::ended(const EventContext& context) {
    if (!context.inputEvent || !touches_.erase(context.inputEvent->touchId)) return;
    if (pinching_) {
        pinching_ = false;
        fire("onEnd");
    }
    // The touch still down stays tracked, so a new second touch starts a fresh pair with its own
    // start distance.
    if (touches_.size() < 2) startDistance_ = 0;
}

}  // namespace ui
