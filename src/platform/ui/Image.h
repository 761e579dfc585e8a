// Image — a picture: a package image, an atlas sprite or any engine
// texture, tinted by a colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Color.h"
#include "platform/ui/Object.h"

namespace ui {

struct PackageItem;

class Image : public Object {
public:
    const char* kind() const override { return "image"; }

    // The whole texture; clears a sprite.
    void setTexture(std::shared_ptr<engine::Texture2D> texture);
    // The sprite's rectangle of its atlas texture.
    void setSprite(std::shared_ptr<engine::Sprite> sprite);
    // A sprite of the named atlas, requested when the toolkit does not hold
    // the atlas yet (AtlasSprites): shown once it comes, unless another
    // texture or sprite was set meanwhile; nothing when it cannot be had.
    void setSprite(const std::string& atlasName, const std::string& spriteName);
    // A package image item; its size unless a size is set.
    void setTextureOf(const PackageItem& item);
    const std::shared_ptr<engine::Texture2D>& texture() const noexcept { return texture_; }
    const std::shared_ptr<engine::Sprite>& sprite() const noexcept { return sprite_; }

    Color color;

    // color; atlas and sprite: a sprite of that atlas
    void setup(const pugi::xml_node& element) override;

private:
    void show(std::shared_ptr<engine::Texture2D> texture, std::shared_ptr<engine::Sprite> sprite);

    // Counts what was set, so that an atlas delivered late shows its sprite
    // only if nothing was set since it was wanted.
    std::uint64_t settings_ = 0;
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Sprite> sprite_;
};

}  // namespace ui
