// LargeBlockCopy — the copy that writes received data into a block larger
// than the processor's caches keep (a frame of megabytes being assembled
// read by read), kilobytes at a time.
//
// The C library's memcpy copies pieces of a few kilobytes with the CPU's
// string-move instruction, whose speed on some processors depends on how
// source and destination lie relative to each other once the destination
// is out of the cache: 8 KiB copies into a 16 MiB block took up to half as
// long again as one memcpy of the same 16 MiB (which memcpy does with a
// vector loop, as it does every single copy of a megabyte or more).  So
// these copies go through a plain vector loop too (stores aligned to 16
// bytes, loads as they lie), which runs at the speed of memory whatever
// the placement.  Into a block the cache keeps, memcpy is faster: it stays
// the copy there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// The size from which a block counts as larger than the caches keep.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;

// memcpy(to, from, count), meant for a destination block of
// kLargeBlockBytes or more (any other is copied right, only slower than by
// memcpy); the ranges must not overlap.
void copyIntoLargeBlock(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept;

}  // namespace base
