// Utf8 — conversions between UTF-8 text and code points or UTF-16 units, for
// the tool functions that work on characters rather than bytes.  Malformed
// UTF-8 (stray continuation bytes, truncated or overlong sequences,
// surrogates, values past U+10FFFF) throws std::invalid_argument.
#pragma once

#include <string>
#include <string_view>

namespace Base {

class Utf8 {
public:
    Utf8() = delete;

    static std::u32string decode(std::string_view text);
    static std::string encode(std::u32string_view codePoints);
    static std::u16string toUtf16(std::string_view text);

    // White space as the base framework trims it (the Unicode space
    // separators, line and paragraph separators, and the controls
    // U+0009-U+000D and U+0085).
    static bool isWhiteSpace(char32_t c);
    // Case mapping and tests by the Unicode character tables; characters
    // without a case are returned as they are.
    static char32_t toUpper(char32_t c);
    static char32_t toLower(char32_t c);
    static bool isUpper(char32_t c);
    static bool isLower(char32_t c);
};

}  // namespace Base
