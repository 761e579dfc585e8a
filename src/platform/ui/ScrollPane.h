// ScrollPane — scrolling of a component's content: the component is the
// view, its children the content, drawn and touched moved up and left by
// the scroll position; touches reach them only inside the view.  The position runs from 0 to the content's
// size less the view's, in design units; setting it clamps it.  A drag on
// the component or any of its children (touch moves bubbling up) scrolls
// it, and each change of position sends events::Scroll on the component.
#pragma once

#include <cstdint>
#include <memory>

namespace ui {

class Component;
class Object;
struct InputEvent;

enum class ScrollType { Horizontal, Vertical, Both };

namespace events {
inline constexpr const char* Scroll = "onScroll";
}

class ScrollPane : public std::enable_shared_from_this<ScrollPane> {
public:
    ScrollPane(Component& owner, ScrollType type);
    ~ScrollPane();
    ScrollPane(const ScrollPane&) = delete;
    ScrollPane& operator=(const ScrollPane&) = delete;

    // Throws std::logic_error once the component is disposed (a script may
    // hold the pane longer).
    Component& owner() const;
    // The component is disposed or has a new pane.
    void detach();
    ScrollType scrollType() const noexcept { return type_; }
    // Whether drags scroll it (true).
    bool touchEffect = true;

    float viewWidth() const;
    float viewHeight() const;
    float contentWidth() const;
    float contentHeight() const;

    float posX() const noexcept { return posX_; }
    float posY() const noexcept { return posY_; }
    void setPosX(float x);
    void setPosY(float y);
    // The position as a share of how far it can go (0 when it cannot).
    float percX() const;
    float percY() const;
    void setPercX(float share);
    void setPercY(float share);
    void scrollTop() { setPosY(0); }
    void scrollBottom();
    void scrollLeft() { setPosX(0); }
    void scrollRight();
    // The least scroll that shows all of `child` (its top and left first
    // when it is larger than the view).  Throws std::invalid_argument for an
    // object that is no child of the owner.
    void scrollToView(const Object& child);
    bool isBottomMost() const;
    bool isRightMost() const;

private:
    void moveTo(float x, float y);
    float maxX() const;
    float maxY() const;
    void dragged(const InputEvent& input, bool begin);

    Component* owner_;
    ScrollType type_;
    float posX_ = 0, posY_ = 0;
    float lastX_ = 0, lastY_ = 0;
    int dragTouch_ = -1;
    std::uint64_t beginListener_ = 0, moveListener_ = 0, endListener_ = 0;
};

}  // namespace ui
