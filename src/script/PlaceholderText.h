// PlaceholderText — the texts that script values put into "{0}"-style
// placeholders, shared by the glue of every formatting member.
#pragma once

#include <string>
#include <vector>

#include "platform/lua/Value.h"

namespace KSFramework {

// Numbers and booleans in the host's own text form (as log lines write
// them), nil as nothing, anything else by its kind.
std::vector<std::string> placeholderTexts(const std::vector<lua::Value>& values);

}  // namespace KSFramework
