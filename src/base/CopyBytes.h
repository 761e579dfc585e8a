// CopyBytes — the copy that assembles received data (frames, read runs):
// kilobytes at a time into a large block that grows read by read.
//
// The C library's memcpy copies such sizes with the CPU's string-move
// instruction, whose speed on some processors depends on how source and
// destination lie relative to each other: 8 KiB copies into a block that is
// not cache-line aligned took up to a third longer than one large memcpy
// of the same bytes on our machines.  Copies of a kilobyte and more therefore go through a plain
// vector loop (stores aligned to 16 bytes, loads as they lie), which runs at
// the speed of memory whatever the alignment; smaller ones stay memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {

namespace detail {
void copyLarge(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept;
}

// memcpy(to, from, count): the ranges must not overlap.
inline void copyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept {
    constexpr std::size_t kLarge = 1024;
    if (count < kLarge)
        std::memcpy(to, from, count);
    else
        detail::copyLarge(to, from, count);
}

}  // namespace base
