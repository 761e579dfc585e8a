// Group — a named box that groups neighbouring objects of a component for
// layout; it shows nothing itself.
#pragma once

#include "platform/ui/Object.h"

namespace ui {

class Group : public Object {
public:
    const char* kind() const override { return "group"; }
};

}  // namespace ui
