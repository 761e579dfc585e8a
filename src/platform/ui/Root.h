// Root — the toolkit's top-level component on the screen: it holds the
// shown windows in sorting order, and is sized by the content scale that
// every root applies (a design resolution and which screen side it is
// matched to).  The scale is the client's and outlives any one root, so a
// root made after a restart applies the one set at boot.  Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Component.h"

namespace ui {

class Window;

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

struct ContentScale {
    int designWidth = 0;
    int designHeight = 0;
    ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;

    friend bool operator==(const ContentScale&, const ContentScale&) = default;
};

class Root : public Component {
public:
    Root(int screenWidth, int screenHeight);

    const char* kind() const override { return "root"; }

    // Throws std::invalid_argument unless both design sides are positive.
    static void setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode match);
    // nullopt until a content scale is set: content is then shown unscaled.
    static const std::optional<ContentScale>& contentScale();

    int screenWidth() const noexcept { return screenWidth_; }
    int screenHeight() const noexcept { return screenHeight_; }
    // Screen pixels per design unit.
    float scaleFactor() const noexcept { return scaleFactor_; }
    // Sizes the root to the screen in design units (the content scaler's step).
    void applyContentScale();

    // Puts the window on the root in its sorting order (after windows of
    // the same order), or brings a shown one to the front of its order.
    void showWindow(const std::shared_ptr<Window>& window);
    // Takes it off; its OnHide runs.
    void hideWindowImmediately(Window& window);
    // Re-sorts a shown window after its sorting order changed.
    void sortWindow(Window& window);

private:
    int screenWidth_;
    int screenHeight_;
    float scaleFactor_ = 1;
};

}  // namespace ui
