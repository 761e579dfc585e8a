// AssetKind — the kinds of asset a bundle holds, with the numbers that stand
// for them in a bundle's table and the names that listings show.  The
// numbers are part of the bundle format: never renumber, only add.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class AssetKind : std::uint32_t {
    Text = 1,           // TextAsset
    SceneTemplate = 2,  // SceneTemplate
    Material = 3,       // Material
    Texture = 4,        // Texture2D
    SpriteAtlas = 5,    // SpriteAtlas
    AudioClip = 6,      // AudioClip
    VideoClip = 7,      // VideoClip
    UIPackage = 8,      // UIPackageAsset
    Manifest = 9,       // AssetBundleManifest
};

// "text", "template", "material", "texture", "sprite-atlas", "audio-clip",
// "video-clip", "ui-package", "manifest".
std::string_view assetKindName(AssetKind kind) noexcept;
// The kind a table number stands for; nothing for a number no kind has.
std::optional<AssetKind> assetKindFromNumber(std::uint32_t number) noexcept;

// The kind of an asset class: AssetKindOf<TextAsset>::value is
// AssetKind::Text.  Classes declare `static constexpr AssetKind kind`.
template <class T>
struct AssetKindOf {
    static constexpr AssetKind value = T::kind;
};

}  // namespace engine
