// ImageCodec — the stb glue, and the PNG writer for encoding.
#include "platform/engine/ImageCodec.h"

#include "base/BuildSettings.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/PngWriter.h"

#include <limits>
#include <stdexcept>
#include <string>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// stb turns down a larger width or height while it reads the header. The value has to be defined
// before the stb headers are included below, since their implementation is compiled with it.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBIW_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <memory>

namespace engine::image_codec {
namespace {

// Decoding passes through probe, which settles format and size from the header, before stb
// allocates and expands the pixels. Both encoders share checkPixels, then part ways: JPEG goes
// through stb, which hands its output to append, and PNG goes to png_writer. Unusable files end in
// FormatError, while a caller's mismatched size and buffer end in std::invalid_argument.
static_assert(STBI_MAX_DIMENSIONS == MaxDimension);

// stb takes lengths as int, so a size past that range must be refused before the cast changes its
// value.
int lengthOf(std::span<const std::uint8_t> file) {
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw FormatError("an image file of " + std::to_string(file.size()) + " bytes is too large");
    return static_cast<int>(file.size());
}

// Holds only stb's latest failure, so call it straight after the stb call that failed.
std::string reason() {
    const char* why = stbi_failure_reason();
    return why ? why : "unknown reason";
}

}  // namespace

void probe(std::span<const std::uint8_t> file) {
    if (file.empty()) throw FormatError("not a PNG or JPEG image: no data");
    int width = 0, height = 0;
    if (!stbi_info_from_memory(file.data(), lengthOf(file), &width, &height, nullptr))
        throw FormatError("not a readable PNG or JPEG image (" + reason() + ")");
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t most = KSFramework::BuildSettings::GetBound("MaxImagePixels");
    // The bound is inclusive: with a limit of 1,000,000, an image of 1000 x 1000 passes and one of
    // 1001 x 1000 is refused.
    if (pixels > most)
        throw FormatError("an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the " +
                          std::to_string(most) + " pixels the build setting \"MaxImagePixels\" allows");
}

DecodedImage decode(std::span<const std::uint8_t> file) {
    probe(file);
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb deliver RGBA whatever the file holds; channels receives the file's own count
    // and so must not be used to size the buffer. The unique_ptr frees stb's memory even if the
    // copy below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), lengthOf(file), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) throw FormatError("cannot decode the image (" + reason() + ")");
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    return {width, height, base::Bytes(pixels.get(), pixels.get() + size)};
}

namespace {

void checkPixels(int width, int height, std::span<const std::uint8_t> rgba) {
    // The signs are tested first because a negative int cast to size_t becomes huge. A 2 x 3 image
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("cannot encode a " + std::to_string(width) + " x " + std::to_string(height) +
                                    " image from " + std::to_string(rgba.size()) + " bytes of RGBA pixels");
}

// stb calls this repeatedly with successive pieces of the file, so each is added at the end;
// context is the Bytes that encodeJpeg passed.
void append(void* context, void* data, int size) {
    auto* bytes = static_cast<base::Bytes*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

base::Bytes encodeJpeg(int width, int height, std::span<const std::uint8_t> rgba, int quality) {
    checkPixels(width, height, rgba);
    base::Bytes out;
    // Clamping also keeps 0 from stb, which would take it as its default quality instead of the
    // lowest.
    const int clamped = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    // JPEG has no alpha, so stb skips the fourth byte of each pixel.
    if (!stbi_write_jpg_to_func(append, &out, width, height, 4, rgba.data(), clamped))
        throw std::runtime_error("JPEG encoding failed");
    return out;
}

base::Bytes encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
    checkPixels(width, height, rgba);
    return png_writer::write(width, height, rgba);
}

}  // namespace engine::image_codec
