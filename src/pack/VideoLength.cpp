// VideoLength — a bounds-checked walk over ISO media boxes: u32 big-endian
// size (1: a u64 size follows the type, 0: to the end) and a 4-letter type.
#include "pack/VideoLength.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace KSFramework {
namespace {

using Span = std::span<const std::uint8_t>;

std::uint64_t bigEndian(Span data, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | data[at + i];
    return value;
}

// The body of the first box of that type directly in `data`.
std::optional<Span> findBox(Span data, std::string_view type) {
    for (std::size_t at = 0; data.size() - at >= 8;) {
        std::uint64_t size = bigEndian(data, at, 4);
        const std::string_view found(reinterpret_cast<const char*>(data.data() + at + 4), 4);
        std::size_t header = 8;
        if (size == 1) {
            if (data.size() - at < 16) throw std::invalid_argument("the box \"" + std::string(found) + "\" is cut off");
            size = bigEndian(data, at + 8, 8);
            header = 16;
        } else if (size == 0) {
            size = data.size() - at;
        }
        if (size < header || size > data.size() - at)
            throw std::invalid_argument("the box \"" + std::string(found) + "\" does not fit in the file");
        if (found == type) return data.subspan(at + header, size - header);
        at += size;
    }
    return std::nullopt;
}

}  // namespace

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
    const std::size_t scaleAt = wide ? 20 : 12;
    const std::size_t durationWidth = wide ? 8 : 4;
    if (h.size() < scaleAt + 4 + durationWidth) throw std::invalid_argument("the movie header is cut off");
    const std::uint64_t scale = bigEndian(h, scaleAt, 4);
    const std::uint64_t duration = bigEndian(h, scaleAt + 4, durationWidth);
    if (scale == 0) throw std::invalid_argument("the movie header gives no time scale");
    if (duration == (wide ? ~std::uint64_t{0} : 0xFFFFFFFFu))
        throw std::invalid_argument("the movie header leaves the duration unknown");
    return static_cast<double>(duration) / static_cast<double>(scale);
}

}  // namespace KSFramework
