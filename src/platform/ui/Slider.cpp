// Slider — change listeners on top of the bar.
#include "platform/ui/Slider.h"

namespace ui {

void Slider::setValue(double value) {
    const double before = this->value();
    ProgressBar::setValue(value);
    if (this->value() == before) return;
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners) listener();
}

void Slider::addChangeListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

}  // namespace ui
