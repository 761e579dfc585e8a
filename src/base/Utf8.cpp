// Utf8 — the sequence rule, decoding and encoding, case tables from the C library.
#include "base/Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <stdexcept>

namespace base {
namespace {

// Strict and lenient readers share one step, at(), which judges the sequence at an offset and says
// how many bytes it takes. isValid, decode and lenient walk the text by adding that length, which
// is at least 1 even for a bad byte, so their loops end on any input. They differ only in what a
// bad sequence leads to: false, an exception with its offset, or U+FFFD. toUtf16 builds on decode
// and so throws as it does, while encode builds on append.
[[noreturn]] void malformed(std::size_t offset) {
    throw std::invalid_argument("text is not valid UTF-8 (at byte " + std::to_string(offset) + ")");
}

// The C library's Unicode character tables.  "C.UTF-8" is built into the C
// library; should it be missing, the plain "C" tables still map ASCII.
// Made once and only read: every thread shares them.
locale_t unicodeTables() {
    static const locale_t tables = [] {
        locale_t found = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return found ? found : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return tables;
}

}  // namespace

// The offset must lie inside the text, because the lead byte is read without a bounds check. For
// E2 82 AC the lead gives length 3 and the bits 2; adding 02 and then 2C, six bits at a time,
// gives U+20AC.
Utf8::Sequence Utf8::at(std::string_view text, std::size_t offset) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) return {lead, 1, true};
    // Sequence length and the allowed range of the second byte, which rules
    // out overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so after E0 the second byte starts
        // at A0. ED A0 80 would spell the surrogate U+D800, so after ED it ends at 9F.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    // No lead range matched: a stray continuation byte, C0, C1, or F5 and above. It counts as one
    // bad byte.
    if (length == 0) return {0, 1, false};
    char32_t point = lead & (0x7F >> length);
    std::size_t taken = 1;
    while (taken < length && offset + taken < text.size()) {
        const unsigned char next = byte(offset + taken);
        // The offending byte is not taken, so the caller looks at it again as a possible lead. In
        // E2 82 41 the result is invalid with length 2, and the letter A survives the next step.
        if (taken == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) break;
        point = (point << 6) | (next & 0x3F);
        ++taken;
    }
    return {point, taken, taken == length};
}

bool Utf8::isValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = at(text, i);
        if (!sequence.valid) return false;
        i += sequence.length;
    }
    return true;
}

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = at(text, i);
        if (!sequence.valid) malformed(i);
        out.push_back(sequence.point);
        i += sequence.length;
    }
    return out;
}

std::string Utf8::lenient(std::string_view text) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Sequence sequence = at(text, i);
        if (sequence.valid) out.append(text.substr(i, sequence.length));
        else out += kReplacement;
        i += sequence.length;
    }
    return out;
}

// Expects a code point up to U+10FFFF that is no surrogate; neither is checked here. U+00E9 takes
// the second branch: C0 | 3 and 80 | 29 give C3 A9.
void Utf8::append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) append(out, c);
    return out;
}

std::u16string Utf8::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : decode(text)) {
        // decode has already refused surrogates, so a value below 0x10000 stands as a single unit.
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The remaining 20 bits are split in half over a surrogate pair: U+1F600 becomes F600,
            // whose upper bits 3D give D83D and lower bits 200 give DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        }
    }
    return out;
}

bool Utf8::isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

char32_t Utf8::toUpper(char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicodeTables())); }
char32_t Utf8::toLower(char32_t c) { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicodeTables())); }
bool Utf8::isUpper(char32_t c) { return iswupper_l(static_cast<wint_t>(c), unicodeTables()) != 0; }
bool Utf8::isLower(char32_t c) { return iswlower_l(static_cast<wint_t>(c), unicodeTables()) != 0; }

}  // namespace base
