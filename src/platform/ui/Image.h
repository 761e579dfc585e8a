// Image — a picture: a package image, an atlas sprite or any engine
// texture, tinted by a colour.
#pragma once

#include <memory>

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
    // A package image item; its size unless a size is set.
    void setTextureOf(const PackageItem& item);
    const std::shared_ptr<engine::Texture2D>& texture() const noexcept { return texture_; }
    const std::shared_ptr<engine::Sprite>& sprite() const noexcept { return sprite_; }

    Color color;

    void setup(const pugi::xml_node& element) override;

private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Sprite> sprite_;
};

}  // namespace ui
