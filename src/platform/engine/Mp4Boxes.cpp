// Mp4Boxes — the walk, and the video track's sample table.
#include "platform/engine/Mp4Boxes.h"

#include <stdexcept>
#include <string>

namespace engine::mp4 {

// Does no bounds check: the caller makes sure that at + width lies within `data`, and a width
// above 8 would lose the top bytes. The bytes 00 00 01 02 give 258.
std::uint64_t bigEndian(Span data, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value = value << 8 | data[at + i];
    return value;
}

std::optional<Span> findBox(Span data, std::string_view type) {
    // `at` never passes the end, so the subtraction cannot wrap. Fewer than 8 bytes left over
    // cannot hold a header and are ignored.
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
        // A size below its own header is refused, which also keeps the loop advancing. Comparing
        // with the bytes left avoids at + size, which a huge 64-bit size could overflow.
        if (size < header || size > data.size() - at)
            throw std::invalid_argument("the box \"" + std::string(found) + "\" does not fit in the file");
        // The size counts the header too: a box of 20 bytes with a short header has a body of 12.
        // Boxes after the match are not looked at.
        if (found == type) return data.subspan(at + header, size - header);
        at += size;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> videoFrameCount(Span file) {
    const auto movie = findBox(file, "moov");
    if (!movie) return std::nullopt;
    // Each "trak" in turn: the first whose handler ("mdia/hdlr", after
    // version, flags and pre-defined) is "vide".
    for (Span rest = *movie; auto track = findBox(rest, "trak");) {
        const auto media = findBox(*track, "mdia");
        const auto handler = media ? findBox(*media, "hdlr") : std::nullopt;
        // The handler type sits at bytes 8 to 11, hence at least 12 bytes.
        if (handler && handler->size() >= 12 &&
            std::string_view(reinterpret_cast<const char*>(handler->data() + 8), 4) == "vide") {
            const auto info = findBox(*media, "minf");
            const auto table = info ? findBox(*info, "stbl") : std::nullopt;
            const auto times = table ? findBox(*table, "stts") : std::nullopt;
            // Version and flags, an entry count, then (sample count, delta) pairs.
            if (!times || times->size() < 8) return std::nullopt;
            const std::uint64_t entries = bigEndian(*times, 4, 4);
            // Dividing the space avoids overflow in entries * 8. A body of 24 bytes has room for
            // (24 - 8) / 8 = 2 entries.
            if (entries > (times->size() - 8) / 8) throw std::invalid_argument("the time-to-sample table is cut off");
            std::uint64_t frames = 0;
            // Adds the sample counts and skips the deltas: pairs with counts 10 and 5 give 15
            // frames.
            for (std::uint64_t i = 0; i < entries; ++i) frames += bigEndian(*times, 8 + static_cast<std::size_t>(i) * 8, 4);
            return frames;
        }
        // The boxes after this track: `track` is a view into `rest`.
        const std::size_t end = static_cast<std::size_t>(track->data() + track->size() - rest.data());
        // A track body ending at offset 120 of `rest` leaves the next search to start there, so
        // `rest` shrinks each time and the loop ends.
        rest = rest.subspan(end);
    }
    return std::nullopt;
}

}  // namespace engine::mp4
