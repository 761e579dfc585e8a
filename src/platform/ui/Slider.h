// Slider — a progress bar the player drags; listeners hear each change.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/ProgressBar.h"

namespace ui {

class Slider : public ProgressBar {
public:
    using Listener = std::function<void()>;

    const char* kind() const override { return "slider"; }

    void setValue(double value) override;
    void addChangeListener(Listener listener);

private:
    std::vector<Listener> listeners_;
};

}  // namespace ui
