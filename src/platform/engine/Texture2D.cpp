// Texture2D — pixel storage, decoding and encoding.
#include "platform/engine/Texture2D.h"

#include "platform/engine/FormatError.h"
#include "platform/engine/ImageCodec.h"

#include <stdexcept>

namespace engine {
namespace {

// Holds an image as a flat RGBA buffer whose length always follows from its width and height. Both
// constructors go through one size check, while file data comes in through the image codec, either
// as a new texture or as a replacement for the contents of an existing one.
std::size_t pixelBytes(int width, int height) {
    if (width < 1 || height < 1 || width > image_codec::MaxDimension || height > image_codec::MaxDimension)
        throw std::invalid_argument("a texture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " pixels is not allowed (1 to " + std::to_string(image_codec::MaxDimension) +
                                    " a side)");
    // Widened before multiplying, so the product is not computed in int; 256 x 128 gives 131072
    // bytes.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height)
    : Asset(std::move(name)), width_(width), height_(height), pixels_(pixelBytes(width, height), 0) {}

Texture2D::Texture2D(std::string name, int width, int height, base::Bytes rgba)
    : Asset(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // pixelBytes checks the dimensions first, so a bad size is reported as such and not as a wrong
    // byte count.
    if (pixels_.size() != pixelBytes(width, height))
        throw std::invalid_argument("a " + std::to_string(width) + " x " + std::to_string(height) + " texture needs " +
                                    std::to_string(pixelBytes(width, height)) + " bytes of RGBA pixels, not " +
                                    std::to_string(pixels_.size()));
}

std::shared_ptr<Texture2D> Texture2D::decode(std::string name, std::span<const std::uint8_t> file) {
    DecodedImage image = image_codec::decode(file);
    return std::make_shared<Texture2D>(std::move(name), image.width, image.height, std::move(image.rgba));
}

bool Texture2D::loadImage(std::span<const std::uint8_t> file) {
    DecodedImage image;
    try {
        // Decoding into a local keeps the members untouched on failure. Only FormatError becomes
        // false; other exceptions reach the caller.
        image = image_codec::decode(file);
    } catch (const FormatError&) {
        return false;
    }
    width_ = image.width;
    height_ = image.height;
    // Spans obtained earlier from pixels() must not be used after this.
    pixels_ = std::move(image.rgba);
    return true;
}

base::Bytes Texture2D::encodeToJpeg(int quality) const { return image_codec::encodeJpeg(width_, height_, pixels_, quality); }

}  // namespace engine
