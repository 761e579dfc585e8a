// Root — the content scale.
#include "platform/ui/Root.h"

#include <stdexcept>
#include <string>

namespace ui {
namespace {

std::optional<ContentScale> scale;

}  // namespace

void Root::setContentScaleFactor(int designWidth, int designHeight, ScreenMatchMode match) {
    if (designWidth <= 0 || designHeight <= 0)
        throw std::invalid_argument("Root::setContentScaleFactor: the design size " + std::to_string(designWidth) +
                                    " x " + std::to_string(designHeight) + " is not positive");
    scale = ContentScale{designWidth, designHeight, match};
}

const std::optional<ContentScale>& Root::contentScale() { return scale; }

void Root::resetForTests() { scale.reset(); }

}  // namespace ui
