// LargeBlockCopy — the vector loop.
#include "base/LargeBlockCopy.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

// Copies a short head to align the destination, then 64-byte steps, then the tail; below 1024
// bytes, or without SSE2, it is one memcpy.
void copyIntoLargeBlock(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept {
#if defined(__SSE2__)
    if (count < 1024) {
        std::memcpy(to, from, count);
        return;
    }
    // Up to the first 16-byte boundary of the destination, then 64 bytes a
    // step, then the rest.
    const std::size_t head = (16 - (reinterpret_cast<std::uintptr_t>(to) & 15)) & 15;
    // A destination address ending in hex 5 gives a head of 11 bytes, an aligned one 0. The
    // aligned stores below would fault without this step.
    std::memcpy(to, from, head);
    std::size_t at = head;
    for (; count - at >= 64; at += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at + 48));
        _mm_store_si128(reinterpret_cast<__m128i*>(to + at), a);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 16), b);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 32), c);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + at + 48), d);
    }
    // At most 63 bytes are left here, possibly none.
    std::memcpy(to + at, from + at, count - at);
#else
    std::memcpy(to, from, count);
#endif
}

}  // namespace base
