// BinaryWriter — unbuffered byte writer over a MemoryStream.
#include "net/BinaryWriter.h"

#include <stdexcept>

namespace KSFramework {

// Passes bytes straight to a shared MemoryStream; each call goes through stream(), which throws
// once Close has dropped the pointer.
BinaryWriter::BinaryWriter(std::shared_ptr<MemoryStream> stream) : stream_(std::move(stream)) {}

MemoryStream& BinaryWriter::stream() {
    if (!stream_) throw std::logic_error("BinaryWriter: the writer is closed");
    return *stream_;
}

void BinaryWriter::Write(const std::uint8_t* data, std::size_t count) { stream().Write(data, count); }

// Calls stream() only for its check, so flushing a closed writer throws.
void BinaryWriter::Flush() { stream(); }

void BinaryWriter::Close() { stream_.reset(); }

}  // namespace KSFramework
