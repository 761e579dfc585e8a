// ColorText — colours as scripts write them, "#rrggbb" or "#rrggbbaa".
#pragma once

#include <stdexcept>
#include <string>

#include "platform/ui/Color.h"

namespace ui {

inline Color colorFromText(const std::string& text) {
    const auto color = Color::parse(text);
    if (!color) throw std::invalid_argument("\"" + text + "\" is not a colour #rrggbb or #rrggbbaa");
    return *color;
}

}  // namespace ui
