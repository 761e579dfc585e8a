// Image — texture or sprite, sized by it when no size is given.
#include "platform/ui/Image.h"

#include "platform/ui/Attributes.h"
#include "platform/ui/Package.h"

namespace ui {

// Keeps the texture and sprite in step: a whole texture drops the sprite, and a sprite brings its
// own texture along. Either one sets the size only while width and height are both 0.
void Image::setTexture(std::shared_ptr<engine::Texture2D> texture) {
    sprite_.reset();
    texture_ = std::move(texture);
    if (texture_ && width == 0 && height == 0) setSize(float(texture_->width()), float(texture_->height()));
}

void Image::setSprite(std::shared_ptr<engine::Sprite> sprite) {
    sprite_ = std::move(sprite);
    // A null sprite clears the texture too, but leaves the size as it was.
    texture_ = sprite_ ? sprite_->texture() : nullptr;
    if (sprite_ && width == 0 && height == 0) setSize(sprite_->rect().width, sprite_->rect().height);
}

void Image::setTextureOf(const PackageItem& item) { setTexture(item.texture); }

void Image::setup(const pugi::xml_node& element) {
    Object::setup(element);
    color = attributes::color(element, "color", color);
}

}  // namespace ui
