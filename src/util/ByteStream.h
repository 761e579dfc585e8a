// ByteStream — what Util.CopyTo reads from and writes to: bytes read and
// written at a position.  The byte buffer's in-memory stream is one; Util
// sits below it and knows streams only through this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KSFramework {

class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Copies up to `count` bytes from the position, advances past them and
    // returns how many there were (0 at the end).
    virtual std::size_t Read(std::uint8_t* out, std::size_t count) = 0;
    // Writes all `count` bytes at the position and advances it, or throws.
    virtual void Write(const std::uint8_t* data, std::size_t count) = 0;
};

}  // namespace KSFramework
