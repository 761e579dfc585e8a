// Utf8 — the one UTF-8 rule of every layer: well-formed sequences (no stray
// continuation bytes, truncated or overlong forms, surrogates or values past
// U+10FFFF), strict decoding and encoding, lenient decoding with U+FFFD, and
// UTF-16 units; case tables for the tools that work on characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

class Utf8 {
public:
    Utf8() = delete;

    // The sequence that starts at text[offset]: when `valid`, its `length`
    // bytes encode `point`; otherwise `length` is its ill-formed part (the
    // longest prefix that could begin a well-formed sequence, at least one
    // byte), which lenient decoding replaces by one U+FFFD.
    struct Sequence {
        char32_t point;
        std::size_t length;
        bool valid;
    };
    static Sequence at(std::string_view text, std::size_t offset);

    static bool isValid(std::string_view text);
    // Malformed text throws std::invalid_argument naming the byte offset.
    static std::u32string decode(std::string_view text);
    // Well-formed text as it is; each ill-formed part becomes U+FFFD.
    static std::string lenient(std::string_view text);
    static void append(std::string& out, char32_t codePoint);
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

}  // namespace base
