// ProgressBar — clamping and the bar's width.
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Attributes.h"

namespace ui {

// Keeps a value inside its range and sizes the child "bar" to match. Values from XML and from
// callers all pass through setValue, which clamps and then lays out the bar.
void ProgressBar::setValue(double value) {
    // min and max are public and may be crossed; std::clamp needs an upper bound not below the
    // lower.
    value_ = std::clamp(value, min, std::max(min, max));
    layoutBar();
}

void ProgressBar::layoutBar() {
    Object* bar = getChild("bar");
    if (!bar || max <= min) return;
    // A full width of 200 over 0 to 100 gives 50 at value 25.
    bar->width = static_cast<float>(barFullWidth_ * (value_ - min) / (max - min));
}

void ProgressBar::readRange(const pugi::xml_node& element) {
    min = attributes::number(element, "min", static_cast<float>(min));
    max = attributes::number(element, "max", static_cast<float>(max));
    if (max < min) throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: max is below min");
    setValue(attributes::number(element, "value", static_cast<float>(value_)));
}

void ProgressBar::setup(const pugi::xml_node& element) {
    Component::setup(element);
    readRange(element);
}

void ProgressBar::setupExtension(const pugi::xml_node& element) { readRange(element); }

void ProgressBar::constructExtension(const pugi::xml_node&) {
    // Read before layoutBar changes the width.
    if (const Object* bar = getChild("bar")) barFullWidth_ = bar->width;
    layoutBar();
}

}  // namespace ui
