// InputEvent — the touch behind an event: where it is on the stage (design
// units from the root's top left), which touch it is, and how many clicks
// in a row it makes.
#pragma once

#include <memory>

namespace ui {

struct InputEvent : std::enable_shared_from_this<InputEvent> {
    float x = 0, y = 0;
    int touchId = 0;
    int clickCount = 1;
};

}  // namespace ui
