// Mp4File — the boxes, written out by hand.
#include "support/Mp4File.h"

namespace testing_support {
namespace {

// Builds a movie from nested boxes, each a big-endian size, a four-letter type and a body. The
// size counts its own eight-byte header: "ftyp" with "isom" gives 12.
std::string be32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}
std::string box(const std::string& type, const std::string& body) { return be32(std::uint32_t(8 + body.size())) + type + body; }
std::string track(const char* handler, const std::string& table) {
    const std::string hdlr = box("hdlr", std::string(8, '\0') + handler + std::string(12, '\0'));
    return box("trak", box("mdia", hdlr + box("minf", box("stbl", table))));
}

}  // namespace

std::string mp4WithFrames(std::uint32_t frames) {
    // One run of 999 samples in the sound track, so a reader that takes the first track gets the
    // wrong count.
    const std::string soundTable = box("stts", std::string(4, '\0') + be32(1) + be32(999) + be32(1));
    // Two runs that add up to frames: 10 is stored as 9 samples and 1 sample, so both runs must be
    // summed.
    const std::string videoTable =
        box("stts", std::string(4, '\0') + be32(2) + be32(frames - 1) + be32(1) + be32(1) + be32(2));
    return box("ftyp", "isom") +
           box("moov", box("mvhd", std::string(4, '\0')) + track("soun", soundTable) + track("vide", videoTable));
}

}  // namespace testing_support
