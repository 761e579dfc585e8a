// VideoLength — the movie header's time scale and duration.
#include "pack/VideoLength.h"

#include "platform/engine/Mp4Boxes.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace KSFramework {

using engine::mp4::bigEndian;
using engine::mp4::findBox;
using Span = engine::mp4::Span;

// Goes from the file into its "moov" box and from there into "mvhd", then divides the duration
// stored there by the time scale, which is in units per second. Each step that cannot go on throws
// with its own text, so a returned length is finite and never negative.
double videoLength(Span file) {
    const auto movie = findBox(file, "moov");
    if (!movie) throw std::invalid_argument("no movie box (\"moov\"): not an MP4 or QuickTime file");
    const auto header = findBox(*movie, "mvhd");
    if (!header) throw std::invalid_argument("the movie box has no movie header (\"mvhd\")");

    // Version 0: u32 creation, modification, time scale, duration; version
    // 1: u64 creation and modification, u32 time scale, u64 duration.
    const Span h = *header;
    if (h.empty()) throw std::invalid_argument("the movie header is empty");
    const bool wide = h[0] == 1;
    if (h[0] > 1) throw std::invalid_argument("the movie header has the unknown version " + std::to_string(h[0]));
    // The scale follows 4 bytes of version and flags and the two dates: 4 + 4 + 4 = 12, or 4 + 8 +
    // 8 = 20 in version 1. The header therefore needs at least 20 or 32 bytes.
    const std::size_t scaleAt = wide ? 20 : 12;
    const std::size_t durationWidth = wide ? 8 : 4;
    if (h.size() < scaleAt + 4 + durationWidth) throw std::invalid_argument("the movie header is cut off");
    const std::uint64_t scale = bigEndian(h, scaleAt, 4);
    const std::uint64_t duration = bigEndian(h, scaleAt + 4, durationWidth);
    if (scale == 0) throw std::invalid_argument("the movie header gives no time scale");
    // All bits set, in the width of this version's field, stands for an unknown duration.
    if (duration == (wide ? ~std::uint64_t{0} : 0xFFFFFFFFu))
        throw std::invalid_argument("the movie header leaves the duration unknown");
    return static_cast<double>(duration) / static_cast<double>(scale);
}

}  // namespace KSFramework
