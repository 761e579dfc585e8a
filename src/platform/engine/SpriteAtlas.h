// SpriteAtlas — one texture cut into named sprites.  In a bundle it is the
// image file (PNG or JPEG) and the table of sprite rectangles; loading
// decodes the image once and makes every sprite over it.  The sprites and
// the texture die with the atlas.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpriteRegion {
    std::string name;
    Rect rect;  // pixels from the texture's top-left corner
};

class SpriteAtlas : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::SpriteAtlas;

    // Throws std::invalid_argument for a region with an empty or repeated
    // name, or one that is empty or reaches outside the texture.
    SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture, const std::vector<SpriteRegion>& regions);

    // The payload: the regions, then the image file.  Checks the regions
    // and that the file is a PNG or JPEG image they fit in.
    static base::Bytes encode(std::span<const std::uint8_t> imageFile, const std::vector<SpriteRegion>& regions);
    // Throws FormatError for a payload encode() did not make.
    static std::shared_ptr<SpriteAtlas> decode(std::string name, std::span<const std::uint8_t> payload);

    // The sprite of that name, or null.
    std::shared_ptr<Sprite> getSprite(std::string_view name) const;
    const std::vector<std::shared_ptr<Sprite>>& sprites() const noexcept { return sprites_; }
    std::size_t spriteCount() const noexcept { return sprites_.size(); }
    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }

protected:
    void destroyParts() override;
    bool partsInUse() const override;

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
