// Utf8 — strict decoding: overlong forms and surrogates are invalid.
#include "ui/Utf8.h"

namespace ui::utf8 {
namespace {

// Length of the sequence at `at` and its code point; 0 when invalid.
std::size_t sequence(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The high bits of the lead byte give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
    // and 11110xxx is 4. A continuation byte such as 0x80 matches none of them and gives 0.
    std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (size == 0 || at + size > text.size()) return 0;
    // The mask drops the length marker, keeping 5, 4 or 3 bits for sizes 2, 3 and 4. For E2 82 AC
    // the value goes 0x2, 0x82, 0x20AC.
    codePoint = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // Indexed by size: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // which is below 0x80, so it is refused as overlong.
    static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[size] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return size;
}

}  // namespace

bool valid(std::string_view text) {
    std::uint32_t codePoint = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = sequence(text, at, codePoint);
        if (size == 0) return false;
        at += size;
    }
    return true;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::size_t offset(std::string_view text, std::size_t index) {
    std::size_t at = 0;
    // The && skips the increment on continuation bytes, so seen counts only the bytes that begin a
    // code point. In C3 A9 61, index 1 gives offset 2.
    for (std::size_t seen = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == index) return at;
    return text.size();
}

bool append(std::string& text, std::uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return true;
}

std::uint32_t decode(std::string_view text, std::size_t at, std::size_t& size) {
    std::uint32_t codePoint = 0xFFFD;
    size = sequence(text, at, codePoint);
    // sequence may have overwritten codePoint before it failed, so U+FFFD is set again. A size of
    // 1 lets a loop that advances by size keep moving.
    if (size == 0) size = 1, codePoint = 0xFFFD;
    return codePoint;
}

}  // namespace ui::utf8
