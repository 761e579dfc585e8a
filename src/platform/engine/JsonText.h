// JsonText — reading JSON that comes from outside the host (in-app and
// downloaded files, server answers, texts from the Java side).  Its nesting
// is bounded: the library's writer and comparisons recurse once per level,
// so a text nested a hundred thousand deep would overflow the stack long
// after it was read.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::json_text {

// Deepest nesting of arrays and objects a text may have.
inline constexpr int MaxDepth = 512;

// Throws FormatError naming `what` (e.g. "config.json") when the text is
// not JSON or nests deeper than MaxDepth.
nlohmann::json parse(std::string_view text, const std::string& what);

}  // namespace engine::json_text
