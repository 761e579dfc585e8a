// VideoLength — the running time of an MP4 or QuickTime movie, read from its
// movie header (the "mvhd" box inside "moov"), so that a packed video clip
// carries its length without the packer decoding any frame.
#pragma once

#include <cstdint>
#include <span>

namespace KSFramework {

// Seconds.  Throws std::invalid_argument, saying what is missing or broken,
// for a file whose boxes do not hold a usable movie header.
double videoLength(std::span<const std::uint8_t> file);

}  // namespace KSFramework
