// FuzzReceive — one input through the game protocol's receive path, checked
// against a plain reference decoder; shared by the libFuzzer program and the
// seeded random test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Bytes.h"

namespace netfuzz {

struct ReceivedMessage {
    std::int32_t packetId = 0;
    std::string name;
    std::int32_t reqId = 0;
    base::Bytes data;

    friend bool operator==(const ReceivedMessage&, const ReceivedMessage&) = default;
};

// What a receive path does with a whole stream: the messages it queues, and
// whether it ends in the failure that closes the connection.
struct ReceiveOutcome {
    std::vector<ReceivedMessage> messages;
    bool failed = false;

    friend bool operator==(const ReceiveOutcome&, const ReceiveOutcome&) = default;
};

// Inflated gzip bodies are capped lower than in production so that a fuzzer
// reaches the cap cheaply.
constexpr std::size_t kFuzzUnzipLimit = std::size_t{1} << 20;

// Decodes a whole stream by the frame rules, written as plainly as possible.
ReceiveOutcome referenceReceive(std::span<const std::uint8_t> stream);

// The first four bytes of the input seed how the rest is cut into reads.  The
// rest goes through the receive path once whole and once in those reads;
// both must match the reference.  Returns "" when they do, else what differs.
std::string fuzzReceive(const std::uint8_t* data, std::size_t size);

}  // namespace netfuzz
