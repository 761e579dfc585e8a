// Root — content scale and window order.
#include "platform/ui/Root.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "base/World.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// The client's content scale: it outlives any one root.
struct ContentScaleSetting {
    std::optional<ContentScale> scale;
};

// Looked up through the current World at each call, and returned by reference so that
// setContentScaleFactor() can write through it.
std::optional<ContentScale>& setting() { return base::World::current().get<ContentScaleSetting>().scale; }

}  // namespace

Root::Root(int screenWidth, int screenHeight) : screenWidth_(screenWidth), screenHeight_(screenHeight) {
    // Must come before applyContentScale(), which divides by a factor derived from these sides; a
    // zero side could make that factor zero.
    if (screenWidth <= 0 || screenHeight <= 0)
        throw std::invalid_argument("a UI root needs a screen, not " + std::to_string(screenWidth) + " x " +
                                    std::to_string(screenHeight));
    setName("Root");
    applyContentScale();
}

void Root::setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode match) {
    if (designWidth <= 0 || designHeight <= 0)
        throw std::invalid_argument("Root::setContentScaleFactor: the design size " + std::to_string(designWidth) +
                                    " x " + std::to_string(designHeight) + " is not positive");
    // Only stores the setting. A root that already exists keeps its size until its
    // applyContentScale() is called.
    setting() = ContentScale{designWidth, designHeight, match};
}

const std::optional<ContentScale>& Root::contentScale() { return setting(); }

void Root::applyContentScale() {
    const std::optional<ContentScale>& scale = contentScale();
    const float byWidth = scale ? float(screenWidth_) / float(scale->designWidth) : 1.0f;
    const float byHeight = scale ? float(screenHeight_) / float(scale->designHeight) : 1.0f;
    switch (scale ? scale->match : ScreenMatchMode::MatchWidthOrHeight) {
    case ScreenMatchMode::MatchWidth: scaleFactor_ = byWidth; break;
    case ScreenMatchMode::MatchHeight: scaleFactor_ = byHeight; break;
    // The smaller factor makes the whole design area fit. A 1920 x 1080 screen with a 1280 x 960
    // design gives 1.5 and 1.125, so 1.125 is taken and the root becomes about 1706.7 x 960 units.
    case ScreenMatchMode::MatchWidthOrHeight: scaleFactor_ = std::min(byWidth, byHeight); break;
    }
    setSize(float(screenWidth_) / scaleFactor_, float(screenHeight_) / scaleFactor_);
}

void Root::showWindow(const std::shared_ptr<Window>& window) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < numChildren(); ++i) {
        const auto* other = dynamic_cast<const Window*>(getChildAt(i));
        // Leaves `at` just past the last child that is either not a window or a window of equal or
        // lower order; the window itself is skipped. Among windows of orders 0, 0 and 5, a new one
        // of order 0 gets index 2.
        if (other != window.get() && (!other || other->sortingOrder() <= window->sortingOrder())) at = i + 1;
    }
    if (window->parent() == this) {
        removeChild(window.get());
        at = std::min(at, numChildren());
    }
    addChildAt(window, at);
}

void Root::hideWindowImmediately(Window& window) {
    if (window.parent() != this) return;
    // Removing the child may drop the last owning pointer, so this one keeps the window alive
    // until OnHide has returned. A window that isn't on this root has already returned above,
    // without an OnHide.
    const std::shared_ptr<engine::Object> keep = window.weak_from_this().lock();
    removeChild(&window);
    window.OnHide();
}

void Root::sortWindow(Window& window) {
    // A window that isn't on this root is left alone, so changing the order of a hidden window
    // doesn't show it.
    if (window.parent() == this) showWindow(std::static_pointer_cast<Window>(window.shared_from_this()));
}

}  // namespace ui
