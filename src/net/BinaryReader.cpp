// BinaryReader — byte reader over a MemoryStream.
#include "net/BinaryReader.h"

#include <algorithm>
#include <string>

namespace KSFramework {

// Reads from a shared MemoryStream either strictly (ReadExactly) or leniently (ReadUpTo), both
// through stream(), which throws once Close has dropped the pointer.
BinaryReader::BinaryReader(std::shared_ptr<MemoryStream> stream) : stream_(std::move(stream)) {}

MemoryStream& BinaryReader::stream() {
    if (!stream_) throw std::logic_error("BinaryReader: the reader is closed");
    return *stream_;
}

void BinaryReader::ReadExactly(std::uint8_t* out, std::size_t count) {
    const std::size_t got = stream().Read(out, count);
    if (got < count)
        throw EndOfStreamError("unable to read beyond the end of the stream: needed " + std::to_string(count) +
                               " bytes, " + std::to_string(got) + " left");
}

base::Bytes BinaryReader::ReadUpTo(std::size_t count) {
    MemoryStream& s = stream();
    // The position may lie past the end; without the clamp the negative difference would become a
    // huge size_t.
    const std::int64_t left = std::max<std::int64_t>(0, s.Length() - s.Position());
    // Sized by what is left, so a large count from a damaged length field allocates no more than
    // the stream holds.
    base::Bytes out(std::min<std::size_t>(count, static_cast<std::size_t>(left)));
    if (!out.empty()) s.Read(out.data(), out.size());
    return out;
}

void BinaryReader::Close() { stream_.reset(); }

}  // namespace KSFramework
