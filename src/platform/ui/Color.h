// Color — an RGBA colour of the toolkit, eight bits a channel, and its
// "#rrggbb" / "#rrggbbaa" text form used by package descriptions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Color {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    // Nothing for text that is not "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> parse(std::string_view text);
    std::string text() const;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace ui
