// Util — gzip of whole buffers, through the base library.
#include "util/Util.h"

#include <limits>
#include <string>
#include <string_view>

#include "base/Gzip.h"
#include "base/Utf8.h"

namespace KSFramework {

base::Bytes Util::Zip(const std::string& str) {
    return base::gzip(reinterpret_cast<const std::uint8_t*>(str.data()), str.size());
}

base::Bytes Util::Zip(const base::Bytes& bytes) { return base::gzip(bytes.data(), bytes.size()); }

std::string Util::Unzip(const base::Bytes& bytes) {
    const base::Bytes raw = UnzipBytes(bytes);
    // Decoded as UTF-8: ill-formed parts become U+FFFD.
    return base::Utf8::lenient(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

base::Bytes Util::UnzipBytes(const base::Bytes& data) {
    return base::gunzip(data, std::numeric_limits<std::size_t>::max());
}

base::Bytes Util::UnzipBytes(const base::Bytes& data, std::size_t maxSize) { return base::gunzip(data, maxSize); }

}  // namespace KSFramework
