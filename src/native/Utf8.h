// Utf8 — structural UTF-8 check (no overlong forms, surrogates or code points
// above U+10FFFF), the rule protocol buffers apply to proto3 string fields.
#pragma once

#include <string_view>

namespace native {

bool isValidUtf8(std::string_view text);

}  // namespace native
