// Root — the toolkit's top-level container on the screen, and the content
// scale that every root applies: a design resolution and which screen side
// it is matched to.  The scale outlives any one root, so a root made after
// a restart applies the one set at boot.  Main thread only.
#pragma once

#include <optional>

namespace ui {

enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

struct ContentScale {
    int designWidth = 0;
    int designHeight = 0;
    ScreenMatchMode match = ScreenMatchMode::MatchWidthOrHeight;

    friend bool operator==(const ContentScale&, const ContentScale&) = default;
};

class Root {
public:
    Root() = delete;

    // Throws std::invalid_argument unless both design sides are positive.
    static void setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode match);
    // nullopt until a content scale is set: content is then shown unscaled.
    static const std::optional<ContentScale>& contentScale();

    // Test support only: back to no content scale.
    static void resetForTests();
};

}  // namespace ui
