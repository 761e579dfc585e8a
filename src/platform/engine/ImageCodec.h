// ImageCodec — PNG and JPEG files to RGBA pixels and back: decoding and
// JPEG encoding over stb_image and stb_image_write, compiled into this one
// file with private linkage so that no other part of the program can clash
// with its copy of them; PNG encoding by PngWriter, whose libdeflate
// compresses far faster and smaller than stb's own deflate.
// Images wider or taller than MaxDimension, or of more pixels than the build
// setting MaxImagePixels allows, are refused from their header, before any
// pixel memory is taken: a small file can describe an image of gigabytes.
#pragma once

#include "base/Bytes.h"

#include <cstdint>
#include <span>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    base::Bytes rgba;  // width * height * 4 bytes, rows from the top
};

namespace image_codec {

inline constexpr int MaxDimension = 16384;

// Throws FormatError for data that is not a readable PNG or JPEG image.
DecodedImage decode(std::span<const std::uint8_t> file);
// Checks the header only (format, size and pixel count), without decoding
// the pixels; throws FormatError as decode does.
void probe(std::span<const std::uint8_t> file);
// Quality 1 (smallest) to 100 (best); out-of-range values are clamped.
base::Bytes encodeJpeg(int width, int height, std::span<const std::uint8_t> rgba, int quality);
// Lossless; the same checks as encodeJpeg.
base::Bytes encodePng(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace image_codec
}  // namespace engine
