// AssetBundle — opening, loading by name and kind, unloading.
#include "platform/engine/AssetBundle.h"

#include "base/Console.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/SharedBytes.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/Unloadable.h"
#include "platform/engine/VideoClip.h"

#include <exception>
#include <utility>

namespace engine {
namespace {

// Turns a block of bytes into a bundle and hands out its assets by name or kind. createFromMemory
// parses the table and passes the new bundle to BundleRegistry; every load then goes through load,
// which returns the object cached in loaded_ or has decode build it from the bundle's bytes.
// unload and releaseUnused empty that cache again. Both reach an asset's destruction through the
// cast here, which throws std::bad_cast for an object that is not Unloadable.
Unloadable& unloadable(Object& asset) { return dynamic_cast<Unloadable&>(asset); }

}  // namespace

AssetBundle* AssetBundle::createFromMemory(base::Bytes data) {
    // Read before data is moved from, so that the error message can still give the size.
    const std::size_t size = data.size();
    try {
        auto shared = std::make_shared<const base::Bytes>(std::move(data));
        BundleTable table = parseBundle(*shared);
        // The constructor is private, which rules out std::make_shared here.
        std::shared_ptr<AssetBundle> bundle(new AssetBundle(std::move(shared), std::move(table)));
        // Taken before the move below leaves bundle null; the registry holds the ownership and the
        // caller gets a plain pointer.
        AssetBundle* made = bundle.get();
        BundleRegistry::add(std::move(bundle));
        return made;
    } catch (const FormatError& bad) {
        // Only FormatError becomes a null result; other exceptions, such as std::bad_alloc, pass
        // on to the caller.
        base::Console::error("Cannot create an asset bundle from " + std::to_string(size) + " bytes: " + bad.what());
    }
    return nullptr;
}

// loaded_ gets one null slot per table entry, so one index serves both. Its size is read from
// table_, which must therefore stay declared before loaded_.
AssetBundle::AssetBundle(std::shared_ptr<const base::Bytes> data, BundleTable table)
    : data_(std::move(data)), table_(std::move(table)), loaded_(table_.entries.size()) {}

bool AssetBundle::contains(std::string_view name) const { return table_.find(name).has_value(); }

std::vector<std::string> AssetBundle::getAllAssetNames() const {
    std::vector<std::string> names;
    names.reserve(table_.entries.size());
    for (const auto& entry : table_.entries) names.emplace_back(entry.name);
    return names;
}

std::shared_ptr<Object> AssetBundle::loadAsset(std::string_view name) {
    const auto found = table_.find(name);
    return found ? load(*found) : nullptr;
}

std::shared_ptr<Object> AssetBundle::loadAsset(std::string_view name, AssetKind kind) {
    const auto found = table_.find(name);
    // The kind is compared before load, so a mismatch neither decodes anything nor logs an error.
    if (!found || table_.entries[*found].kind != kind) return nullptr;
    return load(*found);
}

// An asset that fails to decode is left out after load's console error, so the result can be
// shorter than the number of entries of this kind.
std::vector<std::shared_ptr<Object>> AssetBundle::loadAllAssets(AssetKind kind) {
    std::vector<std::shared_ptr<Object>> all;
    for (std::size_t i = 0; i < table_.entries.size(); ++i)
        if (table_.entries[i].kind == kind)
            if (auto asset = load(i)) all.push_back(std::move(asset));
    return all;
}

// A failed decode leaves the slot null, so the next call for the same asset tries again and logs
// again.
std::shared_ptr<Object> AssetBundle::load(std::size_t index) {
    // Must come before the lookup: unload leaves loaded_ empty, and any index would then be out of
    // range.
    if (destroyed()) return nullptr;
    if (loaded_[index]) return loaded_[index];
    const BundleEntry& entry = table_.entries[index];
    try {
        // Decoding a template can load other assets of this bundle, and so fill other slots,
        // before this one is set.
        auto asset = decode(entry);
        loaded_[index] = asset;
        return asset;
    } catch (const std::exception& failure) {
        base::Console::error("Cannot load the " + std::string(assetKindName(entry.kind)) + " \"" +
                       std::string(entry.name) + "\" from the asset bundle" + (name().empty() ? std::string() : " \"" + name() + "\"") + ": " +
                       failure.what());
    }
    return nullptr;
}

std::shared_ptr<Object> AssetBundle::decode(const BundleEntry& entry) {
    // Entry offsets count from table_.dataOffset, not from the start of the file: with a
    // dataOffset of 200, an entry at offset 64 begins at byte 264.
    const SharedBytes payload(data_, table_.dataOffset + entry.offset, entry.size);
    std::string name(entry.name);
    switch (entry.kind) {
        case AssetKind::Text:
            return std::make_shared<TextAsset>(std::move(name), payload);
        case AssetKind::SceneTemplate:
            // Parts are looked up in this same bundle and land in its cache; a missing part, or
            // one of another kind, comes back null.
            return SceneTemplate::decode(std::move(name), payload.span(), [this](std::string_view part, AssetKind kind) {
                return loadAsset(part, kind);
            });
        case AssetKind::Material:
            return decodeMaterial(std::move(name), payload.span());
        case AssetKind::Texture:
            return Texture2D::decode(std::move(name), payload.span());
        case AssetKind::SpriteAtlas:
            return SpriteAtlas::decode(std::move(name), payload.span());
        case AssetKind::AudioClip:
            return AudioClip::decode(std::move(name), payload.span());
        case AssetKind::VideoClip:
            return VideoClip::decode(std::move(name), payload);
        case AssetKind::UIPackage:
            return UIPackageAsset::decode(std::move(name), payload);
        case AssetKind::Manifest:
            return AssetBundleManifest::decode(std::move(name), payload.span());
    }
    // Reached for a value without a case above; load turns the exception into a console error and
    // a null result.
    throw FormatError("unknown asset kind " + std::to_string(static_cast<std::uint32_t>(entry.kind)));
}

void AssetBundle::unload(bool unloadAllLoadedObjects) {
    if (destroyed()) return;
    // The registry's reference may be the last one; this keeps the bundle
    // alive until the call is over.
    const auto self = BundleRegistry::remove(*this);
    // From here on load returns null, before any asset is destroyed or handed over.
    markDestroyed();
    auto loaded = std::exchange(loaded_, {});
    for (auto& asset : loaded) {
        if (!asset) continue;
        if (unloadAllLoadedObjects)
            unloadable(*asset).destroyUnloaded();
        else
            BundleRegistry::keepLoose(std::move(asset));
    }
    // Gives up only the bundle's own share of the bytes; the block is freed once no other
    // shared_ptr holds it.
    data_.reset();
}

std::size_t AssetBundle::releaseUnused() {
    std::size_t released = 0;
    for (auto& asset : loaded_) {
        // A count of 1 is the cache's own reference, so anything above it means that someone else
        // holds the asset. At a count of 1 the asset still stays while partsInUse reports true.
        if (!asset || asset.use_count() > 1 || unloadable(*asset).partsInUse()) continue;
        // Has to precede the reset, which drops the last reference and frees the object. The empty
        // slot makes a later load decode a new one.
        unloadable(*asset).destroyUnloaded();
        asset.reset();
        ++released;
    }
    return released;
}

}  // namespace engine
