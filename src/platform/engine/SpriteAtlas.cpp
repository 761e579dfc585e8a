// SpriteAtlas — region checks, payload layout, sprite lookup.
#include "platform/engine/SpriteAtlas.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/ImageCodec.h"

#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace engine {
namespace {

// Empty when the region is fine, else what is wrong with it.
std::string regionProblem(const SpriteRegion& region, int width, int height) {
    const Rect r = region.rect;
    if (region.name.empty()) return "a sprite has no name";
    // Finiteness has to be tested explicitly: every ordered comparison with NaN is false, so a NaN
    // coordinate or size would pass both the area test and the bounds test below.
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height) ||
        r.width <= 0 || r.height <= 0)
        return "the sprite \"" + region.name + "\" has no area";
    // Touching the far edge is allowed. In a 64 x 64 texture, x 48 with width 16 ends at 64 and
    // passes, while width 17 ends at 65 and is refused.
    if (r.x < 0 || r.y < 0 || r.x + r.width > static_cast<float>(width) || r.y + r.height > static_cast<float>(height))
        return "the sprite \"" + region.name + "\" reaches outside its " + std::to_string(width) + " x " +
               std::to_string(height) + " texture";
    return {};
}

std::string regionsProblem(const std::vector<SpriteRegion>& regions, int width, int height) {
    // The views point into the names held by `regions`, which stays unchanged for the whole loop,
    // so no name is copied.
    std::unordered_set<std::string_view> names;
    for (const auto& region : regions) {
        if (auto problem = regionProblem(region, width, height); !problem.empty()) return problem;
        if (!names.insert(region.name).second) return "two sprites are named \"" + region.name + "\"";
    }
    return {};
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture,
                         const std::vector<SpriteRegion>& regions)
    : Asset(std::move(name)), texture_(std::move(texture)) {
    // The parameter `name` was moved into the base class and hides the accessor, so messages and
    // sprites read the stored name through this->name().
    if (!texture_) throw std::invalid_argument("the sprite atlas \"" + this->name() + "\" needs a texture");
    if (auto problem = regionsProblem(regions, texture_->width(), texture_->height()); !problem.empty())
        throw std::invalid_argument("sprite atlas \"" + this->name() + "\": " + problem);
    sprites_.reserve(regions.size());
    // Each sprite takes its own share of the one texture; partsInUse() counts on exactly one share
    // per sprite.
    for (const auto& region : regions)
        sprites_.push_back(std::make_shared<Sprite>(region.name, this->name(), texture_, region.rect));
}

base::Bytes SpriteAtlas::encode(std::span<const std::uint8_t> imageFile, const std::vector<SpriteRegion>& regions) {
    // Decoded only to learn the size and to reject a file that is no readable image; the payload
    // carries the original file bytes, not the decoded pixels.
    const DecodedImage image = image_codec::decode(imageFile);
    if (auto problem = regionsProblem(regions, image.width, image.height); !problem.empty())
        throw std::invalid_argument(problem);
    LittleEndianWriter out;
    out.u32(static_cast<std::uint32_t>(regions.size()));
    for (const auto& region : regions) {
        out.string(region.name);
        out.f32(region.rect.x);
        out.f32(region.rect.y);
        out.f32(region.rect.width);
        out.f32(region.rect.height);
    }
    // Written last and without a length, since decode() takes everything after the regions as the
    // image.
    out.bytes(imageFile);
    return out.take();
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::decode(std::string name, std::span<const std::uint8_t> payload) {
    LittleEndianReader in(payload);
    const std::uint32_t count = in.u32("sprite count");
    // Grows as regions are read rather than reserving `count`, which comes straight from the
    // payload and could claim up to 4294967295 sprites.
    std::vector<SpriteRegion> regions;
    for (std::uint32_t i = 0; i < count; ++i) {
        SpriteRegion region;
        region.name = in.string("sprite name");
        region.rect.x = in.f32("sprite x");
        region.rect.y = in.f32("sprite y");
        region.rect.width = in.f32("sprite width");
        region.rect.height = in.f32("sprite height");
        regions.push_back(std::move(region));
    }
    // The texture gets a copy of the atlas's name, which is still needed for the atlas below.
    auto texture = Texture2D::decode(name, in.rest());
    // The constructor makes the same check but throws std::invalid_argument; checking first turns
    // a bad payload into the FormatError that callers of decode() expect.
    if (auto problem = regionsProblem(regions, texture->width(), texture->height()); !problem.empty())
        throw FormatError(problem);
    return std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), regions);
}

// A linear search; the constructor refused repeated names, so the first match is the only one. The
// returned pointer is a share that partsInUse() sees for as long as the caller keeps it.
std::shared_ptr<Sprite> SpriteAtlas::getSprite(std::string_view name) const {
    for (const auto& sprite : sprites_)
        if (sprite->name() == name) return sprite;
    return nullptr;
}

void SpriteAtlas::destroyParts() {
    for (const auto& sprite : sprites_) destroyPart(*sprite);
    destroyPart(*texture_);
}

bool SpriteAtlas::partsInUse() const {
    // The atlas's own list accounts for one share of each sprite, so a second one belongs to
    // somebody outside. Iterating by reference matters: a copied pointer would itself raise the
    // count to 2.
    for (const auto& sprite : sprites_)
        if (sprite.use_count() > 1) return true;
    // The atlas and each of its sprites hold the texture.
    return texture_.use_count() > static_cast<long>(1 + sprites_.size());
}

}  // namespace engine
