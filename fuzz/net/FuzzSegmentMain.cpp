// FuzzSegmentMain — libFuzzer entry over the KCP segment parser and input.
#include <cstdio>
#include <cstdlib>

#include "FuzzSegment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string mismatch = netfuzz::fuzzSegment(data, size);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "KCP input differs from the reference: %s\n", mismatch.c_str());
        std::abort();
    }
    return 0;
}
