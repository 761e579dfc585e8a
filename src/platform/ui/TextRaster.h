// TextRaster — text drawn into a canvas with a TrueType font (loaded once
// per file), left, centred or right within a box, vertically placed in it.
// Glyphs are clipped to the box and the canvas; only the part of a glyph
// that shows is rasterised, and no glyph is rasterised taller than the
// build setting MaxTextPixelHeight (a taller text is drawn at that height).
// Chosen code points may be drawn as images instead (a rich text's emoji).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextField.h"

namespace ui {

struct TextBox {
    float x, y, width, height;
};

// Code points shown as images: each takes a square cell as high as the
// line, laid out like a glyph, which `draw` fills.
struct InlineImages {
    std::function<bool(std::uint32_t codePoint)> has;
    std::function<void(std::uint32_t codePoint, const TextBox& cell)> draw;
};

// Draws nothing when the font file cannot be read.  Returns the number of
// glyph pixels rasterised.
std::size_t drawText(Canvas& canvas, const std::string& fontFile, const std::string& text, float pixelHeight,
                     Color color, Align align, const TextBox& box, VertAlign verticalAlign = VertAlign::Middle,
                     const InlineImages* images = nullptr);

// The tallest pixel height glyphs are rasterised at (MaxTextPixelHeight).
float maxTextPixelHeight();

}  // namespace ui
