// Quantities — counts and sizes as the program's output writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kshost {

// "1 file", "3 files".
std::string counted(std::size_t count, const char* thing);
// "1 byte", "512 bytes", "8.4 KiB", "20.0 MiB".
std::string sizeText(std::uint64_t bytes);

}  // namespace kshost
