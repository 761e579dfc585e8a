// Gzip — gzip of whole buffers over libdeflate.
#include "base/Gzip.h"

#include <libdeflate.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace base {

namespace {

constexpr int kGzipLevel = 6;
// Deflate cannot expand data by more than 258 bytes per 2 bits of input (a
// longest match coded in one bit plus a one-bit distance), so no honest
// stream inflates beyond this ratio.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr std::size_t kMinAttempt = 4096;

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// One of each per thread: the receive path inflates on a network thread, the
// scripts of each world on its own thread, and none touches another's state.
libdeflate_compressor& compressor() {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> c(libdeflate_alloc_compressor(kGzipLevel));
    if (!c) throw std::bad_alloc();
    return *c;
}

libdeflate_decompressor& decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> d(libdeflate_alloc_decompressor());
    if (!d) throw std::bad_alloc();
    return *d;
}

std::size_t saturatingMul(std::size_t a, std::size_t b) {
    return (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) ? std::numeric_limits<std::size_t>::max()
                                                                       : a * b;
}

std::size_t saturatingAdd(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max() : a + b;
}

// The size trailer (ISIZE) of the last member: the inflated size modulo 2^32
// when the data is one honest member, anything at all otherwise.
std::size_t trailerHint(const Bytes& data) {
    if (data.size() < 4) return 0;
    const std::uint8_t* p = data.data() + data.size() - 4;
    return static_cast<std::size_t>(p[0]) | static_cast<std::size_t>(p[1]) << 8 |
           static_cast<std::size_t>(p[2]) << 16 | static_cast<std::size_t>(p[3]) << 24;
}

}  // namespace

Bytes gzip(const std::uint8_t* data, std::size_t size) {
    libdeflate_compressor& c = compressor();
    Bytes out(libdeflate_gzip_compress_bound(&c, size));
    std::size_t written = libdeflate_gzip_compress(&c, data, size, out.data(), out.size());
    if (written == 0) throw std::runtime_error("Zip: gzip compression failed");
    out.resize(written);
    return out;
}

Bytes gunzip(const Bytes& data, std::size_t maxSize) {
    if (data.empty()) throw std::runtime_error("UnzipBytes: no data (an empty buffer is not gzip)");

    // Never more than the bound, nor more than deflate could honestly produce.
    const std::size_t honest = saturatingAdd(saturatingMul(data.size(), kMaxDeflateRatio), kMinAttempt);
    const std::size_t ceiling = std::min({maxSize, honest, Bytes().max_size()});
    Bytes out(std::min(std::max(trailerHint(data), kMinAttempt), ceiling));

    libdeflate_decompressor& d = decompressor();
    std::size_t inPos = 0;
    std::size_t outLen = 0;
    while (inPos < data.size()) {
        std::size_t consumed = 0;
        std::size_t produced = 0;
        libdeflate_result r = libdeflate_gzip_decompress_ex(&d, data.data() + inPos, data.size() - inPos,
                                                            out.data() + outLen, out.size() - outLen, &consumed,
                                                            &produced);
        if (r == LIBDEFLATE_SUCCESS) {
            inPos += consumed;
            outLen += produced;
            continue;
        }
        if (r != LIBDEFLATE_INSUFFICIENT_SPACE)
            throw std::runtime_error(inPos == 0 ? "UnzipBytes: data is not gzip, or is truncated or corrupt"
                                                : "UnzipBytes: bytes after a complete gzip member are not gzip, or "
                                                  "are truncated or corrupt");
        if (out.size() >= ceiling) {
            if (ceiling == maxSize)
                throw std::length_error("UnzipBytes: inflated data exceeds the limit of " + std::to_string(maxSize) +
                                        " bytes");
            throw std::runtime_error("UnzipBytes: data is corrupt (it inflates beyond what deflate can encode)");
        }
        // The member did not fit: inflate it again into twice the room.
        out.resize(std::min(saturatingMul(out.size(), 2), ceiling));
    }
    out.resize(outLen);
    return out;
}

}  // namespace base
