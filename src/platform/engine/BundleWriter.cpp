// BundleWriter — payloads, table and header.
#include "platform/engine/BundleWriter.h"

#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/BundleFormat.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/VideoClip.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Collects named assets as ready-encoded entries and joins them into one bundle file in memory.
// Each add method encodes or checks its content and passes the result to add(), which guards the
// names and appends to entries_. The order of adding becomes the order of both the table and the
// payloads. References between assets wait until build(), so a template may be added before the
// assets it uses. build() changes no entry and can be called again after more adds.
base::Bytes copyOf(std::span<const std::uint8_t> bytes) { return base::Bytes(bytes.begin(), bytes.end()); }

// Runs a check that reports bad content as FormatError, as the writer's
// std::invalid_argument naming the asset.
template <class Check>
void checked(const std::string& name, Check check) {
    // Only FormatError is translated; an exception of another type passes through unchanged.
    try {
        check();
    } catch (const FormatError& bad) {
        throw std::invalid_argument("asset \"" + name + "\": " + bad.what());
    }
}

}  // namespace

// All checks come before the push_back, so a refused entry leaves entries_ as it was. Names are
// unique across kinds: a text and a texture cannot share one, which lets find() and a reference go
// by name first and compare the kind afterwards.
void BundleWriter::add(Entry entry) {
    if (entry.name.empty() || entry.name.size() > bundle_format::MaxNameLength)
        throw std::invalid_argument("an asset name needs 1 to " + std::to_string(bundle_format::MaxNameLength) +
                                    " bytes, \"" + entry.name + "\" has " + std::to_string(entry.name.size()));
    if (find(entry.name)) throw std::invalid_argument("the bundle already has an asset named \"" + entry.name + "\"");
    entries_.push_back(std::move(entry));
}

// A linear search with exact comparison. The pointer leads into entries_, so the next add() may
// invalidate it.
const BundleWriter::Entry* BundleWriter::find(std::string_view name) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.name == name; });
    return found == entries_.end() ? nullptr : &*found;
}

void BundleWriter::addText(std::string name, std::span<const std::uint8_t> bytes) {
    add({std::move(name), AssetKind::Text, copyOf(bytes), {}, {}});
}

void BundleWriter::addText(std::string name, std::string_view text) {
    // The size comes from the view, so zero bytes inside the text are kept and no terminator is
    // added.
    addText(std::move(name), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void BundleWriter::addTemplate(std::string name, const SceneObject& root) {
    // Encoding also yields the references found in the tree; they are stored beside the payload
    // for checkReferences().
    auto encoded = SceneTemplate::encode(root);
    add({std::move(name), AssetKind::SceneTemplate, std::move(encoded.payload), std::move(encoded.references), {}});
}

void BundleWriter::addMaterial(const Material& material) {
    add({material.name(), AssetKind::Material, encodeMaterial(material), {}, {}});
}

void BundleWriter::addTexture(std::string name, std::span<const std::uint8_t> imageFile) {
    // The probe runs for its exception only; the image is stored as it came, not re-encoded. It
    // must precede the move of the name, which the error message needs.
    checked(name, [&] { image_codec::probe(imageFile); });
    add({std::move(name), AssetKind::Texture, copyOf(imageFile), {}, {}});
}

void BundleWriter::addSpriteAtlas(std::string name, std::span<const std::uint8_t> imageFile,
                                  const std::vector<SpriteRegion>& sprites) {
    base::Bytes payload;
    checked(name, [&] { payload = SpriteAtlas::encode(imageFile, sprites); });
    // The sprite names are kept outside the payload so that checkReferences() can look them up
    // without decoding the atlas.
    std::vector<std::string> parts;
    for (const auto& sprite : sprites) parts.push_back(sprite.name);
    add({std::move(name), AssetKind::SpriteAtlas, std::move(payload), {}, std::move(parts)});
}

void BundleWriter::addAudioClip(std::string name, std::span<const std::uint8_t> audioFile) {
    checked(name, [&] { AudioClip::probe(audioFile); });
    add({std::move(name), AssetKind::AudioClip, copyOf(audioFile), {}, {}});
}

void BundleWriter::addVideoClip(std::string name, double length, std::span<const std::uint8_t> videoFile) {
    add({std::move(name), AssetKind::VideoClip, VideoClip::encode(length, videoFile), {}, {}});
}

void BundleWriter::addUIPackage(std::string name, std::string_view packageName, std::span<const std::uint8_t> bytes) {
    add({std::move(name), AssetKind::UIPackage, UIPackageAsset::encode(packageName, bytes), {}, {}});
}

void BundleWriter::addManifest(const AssetBundleManifest& manifest) {
    add({manifest.name(), AssetKind::Manifest, manifest.encode(), {}, {}});
}

// A target must match in both name and kind: a reference to a material "stone" fails if "stone"
// was added as a texture.
void BundleWriter::checkReferences(const Entry& entry) const {
    for (const auto& reference : entry.references) {
        const Entry* target = find(reference.name);
        if (!target || target->kind != reference.kind)
            throw std::invalid_argument("the template \"" + entry.name + "\" refers to the " +
                                        std::string(assetKindName(reference.kind)) + " \"" + reference.name +
                                        "\", which the bundle does not hold");
        // An empty part means the reference is to the whole asset, so there is no sprite to look
        // for.
        if (!reference.part.empty() &&
            std::find(target->parts.begin(), target->parts.end(), reference.part) == target->parts.end())
            throw std::invalid_argument("the template \"" + entry.name + "\" refers to the sprite \"" +
                                        reference.part + "\", which the atlas \"" + reference.name + "\" lacks");
    }
}

base::Bytes BundleWriter::build() const {
    // Checking everything first means a bad reference throws before any output is made.
    for (const auto& entry : entries_) checkReferences(entry);

    LittleEndianWriter table;
    // Offsets count from the start of the payload area, not of the file. Payloads of 10 and 4
    // bytes get offsets 0 and 10, and the final value, 14, is the total size written to the
    // header.
    std::uint64_t offset = 0;
    for (const auto& entry : entries_) {
        table.u32(static_cast<std::uint32_t>(entry.kind));
        table.u32(static_cast<std::uint32_t>(entry.name.size()));
        table.u64(offset);
        table.u64(entry.payload.size());
        table.bytes(std::span(reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()));
        offset += entry.payload.size();
    }

    LittleEndianWriter out;
    out.bytes(bundle_format::Signature);
    out.u32(bundle_format::Version);
    out.u32(0);  // flags
    out.u32(static_cast<std::uint32_t>(entries_.size()));
    out.u32(0);  // checksum, filled in below
    out.u64(table.size());
    out.u64(offset);
    out.bytes(table.data());
    base::Bytes bundle = out.take();
    // Taken while the bundle holds just the header and table and the checksum field is still zero.
    // The payloads are appended later and are not part of it, so a reader has to zero the field
    // and cover the same range.
    const std::uint32_t checksum = bundleChecksum(bundle);
    // Stores the lowest byte first, like the other numbers: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        bundle[bundle_format::ChecksumOffset + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    bundle.reserve(bundle.size() + offset);
    // Must follow the order of the table loop, with no padding between payloads, or the offsets
    // would point at the wrong bytes.
    for (const auto& entry : entries_) bundle.insert(bundle.end(), entry.payload.begin(), entry.payload.end());
    return bundle;
}

}  // namespace engine
