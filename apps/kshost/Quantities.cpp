// Quantities — plain English, one decimal for the binary multiples.
#include "Quantities.h"

#include <cstdio>

namespace kshost {

// The plural only appends an "s", so `thing` must be a singular noun that allows it; zero counts
// as plural, as in "0 files".
std::string counted(std::size_t count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// MiB is the largest unit: 1536 bytes give "1.5 KiB", 3 GiB give "3072.0 MiB".
std::string sizeText(std::uint64_t bytes) {
    char text[32];
    if (bytes == 1) return "1 byte";
    if (bytes < 1024) std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    else if (bytes < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
    else std::snprintf(text, sizeof text, "%.1f MiB", bytes / (1024.0 * 1024.0));
    return text;
}

}  // namespace kshost
