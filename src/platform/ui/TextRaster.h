// TextRaster — text drawn into a canvas with a TrueType font (loaded once
// per file), left, centred or right within a box, vertically centred.
#pragma once

#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"

namespace ui {

struct TextBox {
    float x, y, width, height;
};

// Draws nothing when the font file cannot be read.
void drawText(Canvas& canvas, const std::string& fontFile, const std::string& text, float pixelHeight, Color color,
              Align align, const TextBox& box, VertAlign verticalAlign = VertAlign::Middle);

}  // namespace ui
