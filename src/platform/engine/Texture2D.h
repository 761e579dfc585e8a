// Texture2D — an image as readable RGBA pixels (4 bytes a pixel, rows from
// the top).  Bundles store textures as PNG or JPEG files and decode them on
// load; the HTTP client decodes downloaded pictures the same way
// (loadImage), and avatar uploads encode one back to JPEG.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Texture2D : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::Texture;

    // A texture of that size, every pixel transparent black.  Throws
    // std::invalid_argument for a size below 1 or above
    // image_codec::MaxDimension.
    Texture2D(std::string name, int width, int height);
    // Takes `rgba` as the pixels; its size must be width * height * 4.
    Texture2D(std::string name, int width, int height, base::Bytes rgba);

    // A texture decoded from a PNG or JPEG file; throws FormatError for
    // anything else.
    static std::shared_ptr<Texture2D> decode(std::string name, std::span<const std::uint8_t> file);

    // Replaces size and pixels with the decoded image.  False, and the
    // texture unchanged, when the data is not a readable PNG or JPEG.
    bool loadImage(std::span<const std::uint8_t> file);
    // Quality 1 to 100.
    base::Bytes encodeToJpeg(int quality = 75) const;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    std::span<const std::uint8_t> pixels() const noexcept { return pixels_; }

private:
    int width_;
    int height_;
    base::Bytes pixels_;
};

}  // namespace engine
