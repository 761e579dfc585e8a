// Utf8 — structural UTF-8 check.
#include "native/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace native {

// Walks the text one sequence at a time: the lead byte gives the length, each continuation byte
// adds six bits, and the finished code point is range-checked. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t point;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // Written as a subtraction so that nothing past the end is read: E2 82 at the end fails
        // here, with 2 bytes left of 3.
        if (n - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = s[i + k];
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is rejected as
        // overlong.
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace native
