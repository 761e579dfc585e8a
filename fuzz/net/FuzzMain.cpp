// FuzzMain — libFuzzer entry over the game protocol's receive path.
#include <cstdio>
#include <cstdlib>

#include "FuzzReceive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string mismatch = netfuzz::fuzzReceive(data, size);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "receive path differs from the reference %s\n", mismatch.c_str());
        std::abort();
    }
    return 0;
}
