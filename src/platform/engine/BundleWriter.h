// BundleWriter — builds a bundle in memory from named assets, each checked
// as it is added (an image must be a PNG or JPEG, an audio file readable,
// a template's components must have serialisation hooks), and the
// references between them checked when the bundle is built.  The packing
// program and the tests make their bundles with it.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/AssetReference.h"
#include "platform/engine/SpriteAtlas.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundleManifest;
class Material;
class SceneObject;

class BundleWriter {
public:
    // Every add throws std::invalid_argument for an empty or overlong name,
    // a name already added, or content the kind cannot take; the writer is
    // then unchanged.
    void addText(std::string name, std::span<const std::uint8_t> bytes);
    void addText(std::string name, std::string_view text);
    void addTemplate(std::string name, const SceneObject& root);
    // Under the material's own name, which is how renderers refer to it.
    void addMaterial(const Material& material);
    void addTexture(std::string name, std::span<const std::uint8_t> imageFile);
    void addSpriteAtlas(std::string name, std::span<const std::uint8_t> imageFile,
                        const std::vector<SpriteRegion>& sprites);
    void addAudioClip(std::string name, std::span<const std::uint8_t> audioFile);
    void addVideoClip(std::string name, double length, std::span<const std::uint8_t> videoFile);
    void addUIPackage(std::string name, std::string_view packageName, std::span<const std::uint8_t> bytes);
    // Under the manifest's own name.
    void addManifest(const AssetBundleManifest& manifest);

    // The bundle file.  Throws std::invalid_argument when a template refers
    // to an asset the bundle does not hold.
    base::Bytes build() const;

    std::size_t assetCount() const noexcept { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        AssetKind kind;
        base::Bytes payload;
        std::vector<AssetReference> references;
        std::vector<std::string> parts;  // an atlas's sprite names
    };

    void add(Entry entry);
    const Entry* find(std::string_view name) const;
    void checkReferences(const Entry& entry) const;

    std::vector<Entry> entries_;
};

}  // namespace engine
