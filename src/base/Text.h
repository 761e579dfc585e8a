// Text — small text helpers that every layer shares.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Lower case by the Unicode character tables, one code point for one
// ("ÉTÉ/Ünï.png" gives "été/ünï.png"): bundle, asset and module names are
// compared this way by the host and the packer alike, independent of the
// process locale.  Bytes that are not well-formed UTF-8 stay as they are.
std::string lowerCase(std::string_view text);

// How error texts quote a value that came from outside (a file's content,
// a name in it): in double quotes, cut after `limit` characters with "…",
// so that a huge or linked-to file never floods a message.
inline constexpr std::size_t QuotedLimit = 64;
std::string quoted(std::string_view value, std::size_t limit = QuotedLimit);

// White space trimmed from both ends, as the base framework trims
// (Utf8::isWhiteSpace): how the stage file's name of a stage is read.
std::string trimmed(std::string_view text);

// The parts with `separator` between them: joined({"a", "b"}, ", ") is "a, b".
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace base
