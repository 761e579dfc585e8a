// AssetBundle — a bundle file opened from memory: a table of named assets
// of typed kinds, each decoded the first time it is loaded and kept by the
// bundle from then on, so that loading it again returns the same object.
//
// Bundles are made only by createFromMemory and belong to BundleRegistry,
// the list of loaded bundles; hold them as Ref<AssetBundle>.  unload()
// takes a bundle off the list and destroys it (its Refs read null), either
// with the objects loaded from it (their Refs read null too) or leaving them
// alive for whoever uses them (see BundleRegistry).
//
// Loads return the asset's shared_ptr: keeping it is what keeps an asset in
// use for BundleRegistry::unloadUnusedAssets; a Ref only observes.  Main
// thread only.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/BundleFormat.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle : public Object {
public:
    // The bundle in `data` (the whole file, after any strip), added to the
    // loaded bundles.  Null, with one console error saying why, for data
    // that is not an intact bundle: another format, truncated, corrupt,
    // still escaped, of a newer version or with a kind of asset this reader
    // does not know.
    static AssetBundle* createFromMemory(base::Bytes data);

    bool contains(std::string_view name) const;
    std::vector<std::string> getAllAssetNames() const;
    // The table: name, kind and payload size of every asset.
    const std::vector<BundleEntry>& entries() const noexcept { return table_.entries; }
    // What `inspect` prints for this bundle (bundleListing).
    std::string listing() const { return bundleListing(table_); }

    // The named asset of any kind; null when the bundle has no such asset,
    // or when it cannot be decoded (then with a console error).
    std::shared_ptr<Object> loadAsset(std::string_view name);
    // Null as well when the asset is of another kind.
    std::shared_ptr<Object> loadAsset(std::string_view name, AssetKind kind);
    template <class T>
    std::shared_ptr<T> loadAsset(std::string_view name) {
        return std::dynamic_pointer_cast<T>(loadAsset(name, AssetKindOf<T>::value));
    }
    // Every asset of the kind that decodes, in table order.
    std::vector<std::shared_ptr<Object>> loadAllAssets(AssetKind kind);
    template <class T>
    std::vector<std::shared_ptr<T>> loadAllAssets();

    // Takes the bundle off the loaded list and destroys it.  With
    // `unloadAllLoadedObjects` every asset loaded from it is destroyed too;
    // without, they live on, owned by BundleRegistry until unused.  Nothing
    // happens on a bundle already unloaded.
    void unload(bool unloadAllLoadedObjects);

private:
    friend class BundleRegistry;

    AssetBundle(std::shared_ptr<const base::Bytes> data, BundleTable table);

    std::shared_ptr<Object> load(std::size_t index);
    std::shared_ptr<Object> decode(const BundleEntry& entry);
    // Destroys the cached assets nobody else holds; returns how many.
    std::size_t releaseUnused();

    std::shared_ptr<const base::Bytes> data_;
    BundleTable table_;
    std::vector<std::shared_ptr<Object>> loaded_;              // by table index; null until loaded
};

template <class T>
std::vector<std::shared_ptr<T>> AssetBundle::loadAllAssets() {
    std::vector<std::shared_ptr<T>> typed;
    for (auto& asset : loadAllAssets(AssetKindOf<T>::value))
        if (auto cast = std::dynamic_pointer_cast<T>(std::move(asset))) typed.push_back(std::move(cast));
    return typed;
}

}  // namespace engine
