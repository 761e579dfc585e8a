// Util — the native runtime library's strip and escape byte transforms.
#include "util/Util.h"

#include <limits>
#include <memory>
#include <stdexcept>

#include "native/Transforms.h"

namespace KSFramework {

namespace {

using NativeTransform = unsigned char* (*)(const unsigned char*, int, int*);

struct NativeFree {
    void operator()(unsigned char* block) const { native_free(block); }
};

// The native library never writes through its input, so the content is
// handed over in place; its result block is copied out and released here.
base::Bytes transform(NativeTransform native, const char* name, base::Bytes content) {
    if (content.empty()) return content;
    if (content.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error(std::string(name) + ": " + std::to_string(content.size()) +
                                " bytes are more than the native transform takes");
    int outlen = 0;
    const std::unique_ptr<unsigned char, NativeFree> result(
        native(content.data(), static_cast<int>(content.size()), &outlen));
    if (outlen <= 0 || !result) return content;
    return base::Bytes(result.get(), result.get() + outlen);
}

}  // namespace

base::Bytes Util::Strip(base::Bytes content) { return transform(strip, "Strip", std::move(content)); }

base::Bytes Util::Escape(base::Bytes content) { return transform(escape, "Escape", std::move(content)); }

}  // namespace KSFramework
