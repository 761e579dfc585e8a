// Text — small text helpers that every layer shares.
#pragma once

#include <string>
#include <string_view>

namespace base {

// ASCII lower case: bundle, asset and module names are compared this way,
// independent of the process locale; other bytes stay as they are.
std::string asciiLower(std::string_view text);

}  // namespace base
