// Canvas — blending.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ui {

Canvas::Canvas(int w, int h, Color background) : width(w), height(h) {
    // Checked before the buffer is sized, so a negative side never reaches the conversion to
    // size_t. At the limit the buffer takes 16384 x 16384 x 4 = 1073741824 bytes.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        throw std::invalid_argument("a canvas of " + std::to_string(w) + " x " + std::to_string(h) + " pixels");
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = background.r;
        rgba[i + 1] = background.g;
        rgba[i + 2] = background.b;
        rgba[i + 3] = background.a;
    }
}

void Canvas::blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    // Combined opacity from 0 to 1: alpha 128 at coverage 0.5 gives about 0.25.
    const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a / 255.0f;
    if (a <= 0) return;
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    // The cast cuts off the fraction, so adding 0.5 rounds to the nearest: 255 over 0 at a = 0.5
    // gives 127.5, stored as 128.
    const auto mix = [a](std::uint8_t under, std::uint8_t over) {
        return static_cast<std::uint8_t>(over * a + under * (1 - a) + 0.5f);
    };
    p[0] = mix(p[0], color.r);
    p[1] = mix(p[1], color.g);
    p[2] = mix(p[2], color.b);
    // Opacity adds up: half over opaque gives 127.5 + 127.5 + 0.5 = 255.5, which the min holds at
    // 255 before the cast.
    p[3] = static_cast<std::uint8_t>(std::min(255.0f, 255 * a + p[3] * (1 - a) + 0.5f));
}

Color Canvas::pixel(int x, int y) const {
    // Throws where blend() ignores the point, since there is no colour to return.
    if (x < 0 || y < 0 || x >= width || y >= height) throw std::out_of_range("pixel outside the canvas");
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return Color{p[0], p[1], p[2], p[3]};
}

}  // namespace ui
