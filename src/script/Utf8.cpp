// Utf8 — strict UTF-8 decoding and encoding, case tables from the C library.
#include "script/Utf8.h"

#include <locale.h>
#include <wctype.h>

#include <stdexcept>

namespace Base {
namespace {

// Converts between UTF-8 bytes, code points and UTF-16 units, and classifies or case-maps single
// code points. The validation sits in decode, which reports the offending byte offset through
// malformed; toUtf16 builds on decode and so rejects the same input. The case functions share one
// locale handle, so the locale set for the process does not affect them.
[[noreturn]] void malformed(std::size_t offset) {
    throw std::invalid_argument("text is not valid UTF-8 (at byte " + std::to_string(offset) + ")");
}

// The C library's Unicode character tables.  "C.UTF-8" is built into the C
// library; should it be missing, the plain "C" tables still map ASCII.
locale_t unicodeTables() {
    // Built on the first call and kept for the life of the process, so later calls only read the
    // handle.
    static const locale_t tables = [] {
        locale_t found = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return found ? found : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return tables;
}

}  // namespace

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, since each code point takes at least one byte.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Bytes 0x80 to 0xBF can only continue a sequence, and those above 0xF7 start none.
        if (lead < 0xC0 || lead > 0xF7) malformed(i);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // Below these, a sequence of that length is overlong.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The shifted mask keeps the lead byte's payload bits. For E2 82 AC the length is 3 and
        // the mask 0x0F, so value starts at 2, becomes 0x82 and ends as 0x20AC.
        char32_t value = lead & (0x7F >> length);
        // Must come before the loop, which reads text[i + k] unchecked; i is below the size here,
        // so the subtraction cannot wrap.
        if (text.size() - i < length) malformed(i);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) malformed(i + k);
            value = (value << 6) | (next & 0x3F);
        }
        // These tests need the whole value: C0 80 decodes to 0, below the two-byte minimum of
        // 0x80, and a lead of F5 passes the earlier check but lands above 0x10FFFF.
        if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) malformed(i);
        out.push_back(value);
        i += length;
    }
    return out;
}

std::string Utf8::encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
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
    return out;
}

std::u16string Utf8::toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : decode(text)) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The remaining 20 bits split into two tens: U+1F600 becomes 0xF600, giving the pair
            // D83D DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
        }
    }
    return out;
}

// A fixed list, independent of the locale tables; the zero-width space U+200B is not in it.
bool Utf8::isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

char32_t Utf8::toUpper(char32_t c) { return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicodeTables())); }
char32_t Utf8::toLower(char32_t c) { return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicodeTables())); }
bool Utf8::isUpper(char32_t c) { return iswupper_l(static_cast<wint_t>(c), unicodeTables()) != 0; }
bool Utf8::isLower(char32_t c) { return iswlower_l(static_cast<wint_t>(c), unicodeTables()) != 0; }

}  // namespace Base
