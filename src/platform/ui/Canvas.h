// Canvas — an RGBA picture being painted: pixels of 4 bytes, rows from the
// top, with "source over" blending of coloured pixels.
#pragma once

#include <cstdint>

#include "base/Bytes.h"
#include "platform/ui/Color.h"

namespace ui {

struct Canvas {
    Canvas(int width, int height, Color background);

    int width;
    int height;
    base::Bytes rgba;

    // Blends `color` with its alpha times `coverage` (0..1) over the pixel;
    // points outside the canvas are ignored.
    void blend(int x, int y, Color color, float coverage = 1);
    Color pixel(int x, int y) const;
};

}  // namespace ui
