// Color — the hexadecimal text form.
#include "platform/ui/Color.h"

#include <cstdio>

namespace ui {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::parse(std::string_view text) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    // i walks the digit pairs and c the channels. The length check above ensures each pair is
    // whole; "80" becomes 8 * 16 + 0 = 128.
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[c] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::text() const {
    // Room for "#", eight digits and the terminator.
    char out[10];
    // Leaves out an alpha of 255, which parse() fills in again, so the text reads back as the same
    // colour.
    if (a == 255) std::snprintf(out, sizeof out, "#%02x%02x%02x", r, g, b);
    else std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", r, g, b, a);
    return out;
}

}  // namespace ui
