// Mp4Boxes — a bounds-checked walk over ISO media boxes (MP4, QuickTime):
// u32 big-endian size (1: a u64 size follows the type, 0: to the end) and
// a 4-letter type.  What video clips read of their movie without decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine::mp4 {

using Span = std::span<const std::uint8_t>;

std::uint64_t bigEndian(Span data, std::size_t at, std::size_t width);
// The body of the first box of that type directly in `data`.  Throws
// std::invalid_argument for a box that does not fit.
std::optional<Span> findBox(Span data, std::string_view type);
// The frames of the movie's first video track (the sample count of its
// time-to-sample table); nothing when the movie has no such table.
std::optional<std::uint64_t> videoFrameCount(Span file);

}  // namespace engine::mp4
