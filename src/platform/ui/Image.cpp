// Image — texture or sprite, sized by it when no size is given.
#include "platform/ui/Image.h"

#include "platform/ui/AtlasSprites.h"
#include "platform/ui/Attributes.h"
#include "platform/ui/Package.h"

namespace ui {

// Shows a texture or a sprite and takes its size from it while width and height are both zero.
// Each setter raises settings_ first, and a sprite that AtlasSprites delivers later is shown only
// if that count has not moved, so the latest setting wins.
void Image::setTexture(std::shared_ptr<engine::Texture2D> texture) {
    ++settings_;
    show(std::move(texture), nullptr);
}

void Image::setSprite(std::shared_ptr<engine::Sprite> sprite) {
    ++settings_;
    auto texture = sprite ? sprite->texture() : nullptr;
    show(std::move(texture), std::move(sprite));
}

void Image::setSprite(const std::string& atlasName, const std::string& spriteName) {
    const std::uint64_t wanted = ++settings_;
    const engine::Ref<Image> self(this);
    AtlasSprites::get(atlasName, spriteName, [self, wanted](const std::shared_ptr<engine::Sprite>& sprite) {
        Image* image = self.get();
        // If this request was number 3 and a setTexture has since made the count 4, the late
        // sprite is dropped.
        if (!image || image->isDisposed() || image->settings_ != wanted) return;
        image->show(sprite ? sprite->texture() : nullptr, sprite);
    });
}

void Image::show(std::shared_ptr<engine::Texture2D> texture, std::shared_ptr<engine::Sprite> sprite) {
    sprite_ = std::move(sprite);
    texture_ = std::move(texture);
    // One given dimension is enough to keep the size: width 40 with height 0 stays 40 by 0.
    if (!texture_ || width != 0 || height != 0) return;
    if (sprite_) setSize(sprite_->rect().width, sprite_->rect().height);
    else setSize(float(texture_->width()), float(texture_->height()));
}

void Image::setTextureOf(const PackageItem& item) { setTexture(item.texture); }

void Image::setup(const pugi::xml_node& element) {
    Object::setup(element);
    color = attributes::color(element, "color", color);
    const std::string atlas = attributes::text(element, "atlas", "");
    if (!atlas.empty()) setSprite(atlas, attributes::text(element, "sprite", ""));
}

}  // namespace ui
