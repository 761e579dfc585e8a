// Gzip — gzip of whole buffers over libdeflate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Bytes.h"

namespace base {

// One gzip member of the bytes.
Bytes gzip(const std::uint8_t* data, std::size_t size);

// Every member of `data`, inflated and joined.  Empty, corrupt or truncated
// data throws std::runtime_error; more than `maxSize` inflated bytes throws
// std::length_error, before that much is allocated.
Bytes gunzip(const Bytes& data, std::size_t maxSize);

}  // namespace base
