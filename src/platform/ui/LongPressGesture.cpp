// LongPressGesture — touches and the timer.
#include "platform/ui/LongPressGesture.h"

#include <stdexcept>

#include "platform/ui/EventContext.h"
#include "platform/ui/Object.h"
#include "platform/ui/Timers.h"

namespace ui {

// Turns the touches on one host into long-press events. attach adds three listeners to the host; a
// touch that begins starts a one-shot timer, which sends onBegin and onAction and then, unless
// once is set, starts a repeating timer for more onAction. Lifting the touch or moving too far
// leads to ended, which sends onEnd only if onBegin was sent. The listeners and timers hold weak
// pointers, so the caller of attach must keep the gesture alive.
std::shared_ptr<LongPressGesture> LongPressGesture::attach(Object& host) {
    if (host.isDisposed()) throw std::invalid_argument("a long-press gesture needs a live host");
    std::shared_ptr<LongPressGesture> gesture(new LongPressGesture(host));
    const std::weak_ptr<LongPressGesture> weak = gesture;
    gesture->listeners_[0] = host.listener(events::TouchBegin)->add([weak](EventContext& context) {
        if (auto live = weak.lock()) live->began(context);
    });
    gesture->listeners_[1] = host.listener(events::TouchMove)->add([weak](EventContext& context) {
        if (auto live = weak.lock()) live->moved(context);
    });
    gesture->listeners_[2] = host.listener(events::TouchEnd)->add([weak](EventContext&) {
        if (auto live = weak.lock()) live->ended();
    });
    return gesture;
}

LongPressGesture::~LongPressGesture() { dispose(); }

void LongPressGesture::dispose() {
    stopTimer();
    // Null after a first dispose, so the destructor can call this again.
    if (Object* host = host_.get()) {
        host->listener(events::TouchBegin)->remove(listeners_[0]);
        host->listener(events::TouchMove)->remove(listeners_[1]);
        host->listener(events::TouchEnd)->remove(listeners_[2]);
    }
    host_ = nullptr;
}

void LongPressGesture::fire(const char* type) {
    // Scripts may keep the context: it is shared.
    const auto context = std::make_shared<EventContext>();
    context->type = type;
    context->sender = context->initiator = host_;
    deliver(*context);
}

void LongPressGesture::stopTimer() {
    if (timer_) Timers::remove(timer_);
    timer_ = 0;
}

void LongPressGesture::began(const EventContext& context) {
    // A second touch during a press is ignored, and touch_ stays with the first.
    if (pressing_ || !context.inputEvent) return;
    pressing_ = true;
    started_ = false;
    touch_ = context.inputEvent->touchId;
    startX_ = context.inputEvent->x, startY_ = context.inputEvent->y;
    const std::weak_ptr<LongPressGesture> weak = weak_from_this();
    timer_ = Timers::add(trigger, 1, [weak] {
        auto self = weak.lock();
        if (!self || !self->pressing_) return;
        self->started_ = true;
        self->fire("onBegin");
        self->fire("onAction");
        // The handlers just called may have ended the press, so pressing_ is read again before the
        // repeating timer starts.
        if (self->once || !self->pressing_) return;
        // Takes the place of the spent one-shot timer in timer_, so that stopTimer removes this
        // one.
        self->timer_ = Timers::add(self->interval, 0, [weak] {
            if (auto again = weak.lock(); again && again->pressing_) again->fire("onAction");
        });
    });
}

void LongPressGesture::moved(const EventContext& context) {
    if (!pressing_ || !context.inputEvent || context.inputEvent->touchId != touch_) return;
    const float dx = context.inputEvent->x - startX_, dy = context.inputEvent->y - startY_;
    // Compares squares, which needs no root. With a radius of 50, a move of 30 by 40 gives 2500
    // and still holds; 31 by 40 gives 2561 and ends the press.
    if (dx * dx + dy * dy > holdRangeRadius * holdRangeRadius) ended();
}

void LongPressGesture::ended() {
    if (!pressing_) return;
    // Cleared before onEnd is sent, so a call back into ended from a handler does nothing.
    pressing_ = false;
    stopTimer();
    if (started_) fire("onEnd");
    started_ = false;
}

}  // namespace ui
