// AssetKind — numbers and names of the kinds.
#include "platform/engine/AssetKind.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// One table ties each kind to its listing name, and both lookups scan it, so a new kind needs a
// row here and a larger array size before it is recognised.
constexpr std::array<std::pair<AssetKind, std::string_view>, 9> kinds{{
    {AssetKind::Text, "text"},
    {AssetKind::SceneTemplate, "template"},
    {AssetKind::Material, "material"},
    {AssetKind::Texture, "texture"},
    {AssetKind::SpriteAtlas, "sprite-atlas"},
    {AssetKind::AudioClip, "audio-clip"},
    {AssetKind::VideoClip, "video-clip"},
    {AssetKind::UIPackage, "ui-package"},
    {AssetKind::Manifest, "manifest"},
}};

}  // namespace

std::string_view assetKindName(AssetKind kind) noexcept {
    for (const auto& [known, name] : kinds)
        if (known == kind) return name;
    return "unknown";
}

std::optional<AssetKind> assetKindFromNumber(std::uint32_t number) noexcept {
    // Compares numbers instead of casting the input, so an unlisted number never becomes an
    // AssetKind.
    for (const auto& [known, name] : kinds)
        if (static_cast<std::uint32_t>(known) == number) return known;
    return std::nullopt;
}

}  // namespace engine
