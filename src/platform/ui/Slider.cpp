// Slider — change listeners on top of the bar.
#include "platform/ui/Slider.h"

#include "platform/ui/Listeners.h"

namespace ui {

void Slider::setValue(double value) {
    const double before = this->value();
    ProgressBar::setValue(value);
    if (this->value() == before) return;
    callEach("A slider's change listener", listeners_);
}

void Slider::addChangeListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

}  // namespace ui
