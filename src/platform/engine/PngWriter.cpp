// PngWriter — row filters, chunks and their CRCs.
#include "platform/engine/PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

namespace engine::png_writer {
namespace {

constexpr int kLevel = 6;
constexpr std::size_t kPixelBytes = 4;
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The filters tried on each row.  Average and Paeth, the costly ones, buy
// next to nothing on pictures of flat areas and gradients.
enum Filter : std::uint8_t { None, Sub, Up };

// The filtered byte `i` of the row; `above` is the row before it, all zeros
// for the first, and bytes left of the first pixel count as zero.
template <Filter F>
std::uint8_t filtered(const std::uint8_t* row, const std::uint8_t* above, std::size_t i) {
    if constexpr (F == Sub) return static_cast<std::uint8_t>(row[i] - (i < kPixelBytes ? 0 : row[i - kPixelBytes]));
    else if constexpr (F == Up) return static_cast<std::uint8_t>(row[i] - above[i]);
    else return row[i];
}

unsigned magnitude(std::uint8_t filtered) { return static_cast<unsigned>(std::abs(static_cast<std::int8_t>(filtered))); }

template <Filter F>
void writeRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride, std::uint8_t* out) {
    out[0] = F;
    for (std::size_t i = 0; i < stride; ++i) out[1 + i] = filtered<F>(row, above, i);
}

// The row by the filter of least cost, behind its type byte: the sum of the
// filtered bytes taken as signed, since small values compress best.
void writeBest(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride, std::uint8_t* out) {
    unsigned none = 0, sub = 0, up = 0;
    for (std::size_t i = 0; i < stride; ++i) {
        none += magnitude(filtered<None>(row, above, i));
        sub += magnitude(filtered<Sub>(row, above, i));
        up += magnitude(filtered<Up>(row, above, i));
    }
    if (none <= sub && none <= up) writeRow<None>(row, above, stride, out);
    else if (sub <= up) writeRow<Sub>(row, above, stride, out);
    else writeRow<Up>(row, above, stride, out);
}

// Every row behind its filter byte, the way the IDAT stream holds them.
std::unique_ptr<std::uint8_t[]> filteredRows(int width, int height, std::span<const std::uint8_t> rgba) {
    const std::size_t stride = static_cast<std::size_t>(width) * kPixelBytes;
    const auto rows = static_cast<std::size_t>(height);
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[rows * (stride + 1)]);
    const base::Bytes zeros(stride, 0);
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = rgba.data() + y * stride;
        const std::uint8_t* above = y == 0 ? zeros.data() : row - stride;
        writeBest(row, above, stride, out.get() + y * (stride + 1));
    }
    return out;
}

void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24), at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8), at[3] = static_cast<std::uint8_t>(value);
}

// Appends a chunk with room for `size` bytes of data, which the caller
// fills before closeChunk; returns where the data goes.
std::size_t openChunk(base::Bytes& png, const char (&type)[5], std::size_t size) {
    const std::size_t start = png.size();
    png.resize(start + 8 + size + 4);
    putBigEndian(png.data() + start, static_cast<std::uint32_t>(size));
    std::copy(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(start + 4));
    return start + 8;
}

// Ends the chunk whose data starts at `data` and now holds `size` bytes:
// its length and the CRC of its type and data.
void closeChunk(base::Bytes& png, std::size_t data, std::size_t size) {
    png.resize(data + size + 4);
    putBigEndian(png.data() + data - 8, static_cast<std::uint32_t>(size));
    putBigEndian(png.data() + data + size, libdeflate_crc32(0, png.data() + data - 4, size + 4));
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

base::Bytes write(int width, int height, std::span<const std::uint8_t> rgba) {
    const std::size_t size = static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * kPixelBytes + 1);
    const std::unique_ptr<std::uint8_t[]> rows = filteredRows(width, height, rgba);
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor) throw std::bad_alloc();

    base::Bytes png(kSignature.begin(), kSignature.end());
    const std::size_t header = openChunk(png, "IHDR", 13);
    putBigEndian(png.data() + header, static_cast<std::uint32_t>(width));
    putBigEndian(png.data() + header + 4, static_cast<std::uint32_t>(height));
    // 8 bits per channel, RGBA, deflate, adaptive filters, no interlace.
    const std::array<std::uint8_t, 5> format = {8, 6, 0, 0, 0};
    std::copy(format.begin(), format.end(), png.begin() + static_cast<std::ptrdiff_t>(header + 8));
    closeChunk(png, header, 13);

    // Deflated into memory left untouched until written: only the pages the
    // stream fills are ever mapped.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
    const std::unique_ptr<std::uint8_t[]> stream(new std::uint8_t[bound]);
    const std::size_t written = libdeflate_zlib_compress(compressor.get(), rows.get(), size, stream.get(), bound);
    if (written == 0 || written > 0x7fffffffu) throw std::runtime_error("PNG encoding failed: the image is too large");
    const std::size_t data = openChunk(png, "IDAT", written);
    std::copy(stream.get(), stream.get() + written, png.begin() + static_cast<std::ptrdiff_t>(data));
    closeChunk(png, data, written);

    closeChunk(png, openChunk(png, "IEND", 0), 0);
    return png;
}

}  // namespace engine::png_writer
