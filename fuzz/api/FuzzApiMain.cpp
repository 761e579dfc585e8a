// FuzzApiMain — libFuzzer entry over the script API: the sweep of every
// member once at start, then the inputs.
#include "FuzzApi.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    apifuzz::sweep();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    apifuzz::run(data, size);
    return 0;
}
