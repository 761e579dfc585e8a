// TextFormat — how a text looks, as one value: its font, size, colour and
// alignment (TextField::textFormat and setTextFormat).
#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"

namespace ui {

struct TextFormat {
    std::string font;  // a registered font name; empty: the default font
    int size = 24;
    Color color{0, 0, 0, 255};
    Align align = Align::Left;
    VertAlign verticalAlign = VertAlign::Middle;
};

}  // namespace ui
