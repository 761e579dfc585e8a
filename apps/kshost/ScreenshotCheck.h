// ScreenshotCheck — a picture of the stage against a golden PNG file.  A
// pixel differs when one of its channels differs by more than
// ChannelTolerance of 255; the check fails when more than the allowed
// share of pixels differs.  A failed or impossible check (a golden that is
// missing, unreadable or of another size) writes GOLDEN.actual.png, what
// the run drew, beside the golden; a failed one also GOLDEN.diff.png, the
// picture dimmed with its differing pixels in red.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/Canvas.h"

namespace kshost {

class ScreenshotCheck {
public:
    static constexpr int ChannelTolerance = 8;

    // Nothing when `actual` matches `golden`; otherwise the failure, naming
    // the golden and, for a difference, the share of pixels that differ.
    static std::optional<std::string> check(const ui::Canvas& actual, const std::string& golden, double allowedShare);
};

}  // namespace kshost
