// Utf8 — the few UTF-8 operations text editing needs: validation, code
// point counts and the byte offset of a code point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ui::utf8 {

bool valid(std::string_view text);
std::size_t length(std::string_view text);
// The byte offset of code point `index` (the size past the end).
std::size_t offset(std::string_view text, std::size_t index);
// Nothing is appended for a surrogate or a value above U+10FFFF.
bool append(std::string& text, std::uint32_t codePoint);
// The code point at the byte `offset`; `size` its length in bytes.  Text
// must be valid.
std::uint32_t decode(std::string_view text, std::size_t offset, std::size_t& size);

}  // namespace ui::utf8
