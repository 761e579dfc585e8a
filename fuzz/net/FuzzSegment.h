// FuzzSegment — one datagram through the KCP control block's input, checked
// against a plain reference walk of the segment format; shared by the
// libFuzzer program and the seeded random test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace netfuzz {

// "" when the control block agreed with the reference, else what differed.
// The conversation id is the datagram's first four bytes, so that inputs
// reach past the conversation check.
std::string fuzzSegment(const std::uint8_t* data, std::size_t size);

}  // namespace netfuzz
