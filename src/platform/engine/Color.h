// Color — the engine's colour types: Color with float channels (0..1) and
// Color32 with 8-bit channels, and the conversion between them.
#pragma once

#include <cstdint>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    friend constexpr bool operator==(Color, Color) = default;
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to 0..1, times 255, truncated; NaN counts as 0.
    explicit Color32(Color color)
        : r(channel(color.r)), g(channel(color.g)), b(channel(color.b)), a(channel(color.a)) {}

    friend constexpr bool operator==(Color32, Color32) = default;

private:
    static std::uint8_t channel(float value) {
        if (!(value > 0.0f)) return 0;
        if (value >= 1.0f) return 255;
        return static_cast<std::uint8_t>(value * 255.0f);
    }
};

}  // namespace engine
