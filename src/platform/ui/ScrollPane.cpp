// ScrollPane — clamped positions, scrolling to a child and drags.
#include "platform/ui/ScrollPane.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Component.h"
#include "platform/ui/EventContext.h"

namespace ui {

// Scrolls a component by holding a position and turning touches on the component into changes of
// it. The listeners added here capture this pane, and detach removes them and clears the owner.
// The owner is a plain pointer, so detach has to run before the component is gone. Setters,
// shares, scrollToView and drags all end in moveTo, which clamps the position and tells the owner
// only about a real change.
ScrollPane::ScrollPane(Component& owner, ScrollType type) : owner_(&owner), type_(type) {
    beginListener_ = owner.listener(events::TouchBegin)->add([this](EventContext& context) {
        if (context.inputEvent) dragged(*context.inputEvent, true);
    });
    moveListener_ = owner.listener(events::TouchMove)->add([this](EventContext& context) {
        if (context.inputEvent) dragged(*context.inputEvent, false);
    });
    endListener_ = owner.listener(events::TouchEnd)->add([this](EventContext& context) {
        // Only the finger that is dragging ends the drag; another one lifting leaves it going.
        if (context.inputEvent && context.inputEvent->touchId == dragTouch_) dragTouch_ = -1;
    });
}

ScrollPane::~ScrollPane() { detach(); }

void ScrollPane::detach() {
    // A second call does nothing, so the destructor may follow an earlier detach.
    if (!owner_) return;
    owner_->listener(events::TouchBegin)->remove(beginListener_);
    owner_->listener(events::TouchMove)->remove(moveListener_);
    owner_->listener(events::TouchEnd)->remove(endListener_);
    owner_ = nullptr;
}

Component& ScrollPane::owner() const {
    if (!owner_) throw std::logic_error("the component of this scroll pane is disposed");
    return *owner_;
}

float ScrollPane::viewWidth() const { return owner().width; }
float ScrollPane::viewHeight() const { return owner().height; }
float ScrollPane::contentWidth() const { return owner().contentWidth(); }
float ScrollPane::contentHeight() const { return owner().contentHeight(); }
float ScrollPane::maxX() const {
    // An axis that does not scroll has a limit of 0, which makes moveTo hold it there. Content 500
    // wide in a view of 300 can move 200; content of 200 gives 0 instead of -100, as std::clamp
    // needs an upper bound no lower than its lower one.
    return type_ == ScrollType::Vertical ? 0 : std::max(0.0f, contentWidth() - viewWidth());
}
float ScrollPane::maxY() const {
    return type_ == ScrollType::Horizontal ? 0 : std::max(0.0f, contentHeight() - viewHeight());
}

void ScrollPane::moveTo(float x, float y) {
    x = std::clamp(x, 0.0f, maxX());
    y = std::clamp(y, 0.0f, maxY());
    if (x == posX_ && y == posY_) return;
    // Stored before the owner and the listeners are told, so they read the new position.
    posX_ = x, posY_ = y;
    owner().scrolled();
    owner().dispatchEvent(events::Scroll);
}

void ScrollPane::setPosX(float x) { moveTo(x, posY_); }
void ScrollPane::setPosY(float y) { moveTo(posX_, y); }
// The test avoids dividing by zero when the content fits the view.
float ScrollPane::percX() const { return maxX() > 0 ? posX_ / maxX() : 0; }
float ScrollPane::percY() const { return maxY() > 0 ? posY_ / maxY() : 0; }
void ScrollPane::setPercX(float share) { setPosX(std::clamp(share, 0.0f, 1.0f) * maxX()); }
void ScrollPane::setPercY(float share) { setPosY(std::clamp(share, 0.0f, 1.0f) * maxY()); }
void ScrollPane::scrollBottom() { setPosY(maxY()); }
void ScrollPane::scrollRight() { setPosX(maxX()); }
// Also true when nothing can scroll, since both sides are then 0.
bool ScrollPane::isBottomMost() const { return posY_ >= maxY(); }
bool ScrollPane::isRightMost() const { return posX_ >= maxX(); }

void ScrollPane::scrollToView(const Object& child) {
    if (child.parent() != &owner())
        throw std::invalid_argument("\"" + child.name() + "\" is not in the scrolled content of \"" + owner().name() + "\"");
    const float bottom = child.y + child.height * child.scaleY, right = child.x + child.width * child.scaleX;
    float x = posX_, y = posY_;
    // The far edge is handled first and the near edge last, so the near edge wins for a child
    // larger than the view. With a view 100 high at position 0 and a child at 150 that is 200
    // high, y first becomes 250 and then 150.
    if (bottom > y + viewHeight()) y = bottom - viewHeight();
    if (child.y < y) y = child.y;
    if (right > x + viewWidth()) x = right - viewWidth();
    if (child.x < x) x = child.x;
    moveTo(x, y);
}

void ScrollPane::dragged(const InputEvent& input, bool begin) {
    if (begin) {
        // A further finger is ignored until the first one lifts and dragTouch_ is back at -1.
        if (dragTouch_ >= 0) return;  // one finger scrolls
        dragTouch_ = input.touchId;
    } else if (input.touchId != dragTouch_ || !touchEffect) {
        return;
    } else {
        // The content follows the finger, so the position moves the opposite way: a finger going
        // from y 200 to 170 raises posY_ from 40 to 70, if there is room.
        moveTo(posX_ - (input.x - lastX_), posY_ - (input.y - lastY_));
    }
    // Recorded even when moveTo clamped the step, so a finger that turns back at an end moves the
    // content at once.
    lastX_ = input.x, lastY_ = input.y;
}

}  // namespace ui
