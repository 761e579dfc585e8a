// Split — a text cut at every occurrence of one separator, as the host's
// wire texts ("a=1&b=2", avatar keys "id_time") are read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Every piece, empty ones included: "" gives one empty piece, "a&" two.
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace base
