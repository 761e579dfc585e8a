// Text — small text helpers that every layer shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// ASCII lower case: bundle, asset and module names are compared this way,
// independent of the process locale; other bytes stay as they are.
std::string asciiLower(std::string_view text);

// The parts with `separator` between them: joined({"a", "b"}, ", ") is "a, b".
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace base
