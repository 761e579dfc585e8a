// BinaryWriter — writes bytes into a MemoryStream at the stream's position.
//
// The writer buffers nothing, so Flush has nothing to hand on; it exists so
// that callers can flush without knowing that.  It shares the stream with
// whoever else holds it (a reader over the same stream sees one position).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "net/MemoryStream.h"

namespace KSFramework {

class BinaryWriter {
public:
    explicit BinaryWriter(std::shared_ptr<MemoryStream> stream);

    void Write(const std::uint8_t* data, std::size_t count);
    void Flush();
    // Lets go of the stream; the writer cannot be used afterwards.
    void Close();

private:
    MemoryStream& stream();

    std::shared_ptr<MemoryStream> stream_;
};

}  // namespace KSFramework
