// BinaryReader — reads bytes from a MemoryStream at the stream's position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "base/Bytes.h"
#include "net/MemoryStream.h"

namespace KSFramework {

// A fixed-width read found fewer bytes than it needs.
class EndOfStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryReader {
public:
    explicit BinaryReader(std::shared_ptr<MemoryStream> stream);

    // Exactly `count` bytes, or EndOfStreamError (the position is then
    // unspecified).
    void ReadExactly(std::uint8_t* out, std::size_t count);
    // Up to `count` bytes: fewer when the stream ends first.
    base::Bytes ReadUpTo(std::size_t count);
    // Lets go of the stream; the reader cannot be used afterwards.
    void Close();

private:
    MemoryStream& stream();

    std::shared_ptr<MemoryStream> stream_;
};

}  // namespace KSFramework
