// PngWriter — 8-bit RGBA pixels to a PNG file.  Each row gets the filter
// (none, sub or up) that leaves the smallest sum of its bytes taken as
// signed, the usual heuristic, which suits screenshots: flat areas and
// gradients turn into runs of zeros.  The filtered rows are deflated by
// libdeflate (level 6) into one IDAT chunk.
#pragma once

#include <cstdint>
#include <span>

#include "base/Bytes.h"

namespace engine::png_writer {

// `rgba` holds width * height * 4 bytes, rows from the top; the caller
// checks the sizes.
base::Bytes write(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace engine::png_writer
