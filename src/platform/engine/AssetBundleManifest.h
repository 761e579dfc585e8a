// AssetBundleManifest — the list of a game's bundles, each with the bundles
// it depends on directly, by bundle key (the bundle's path relative to the
// bundles directory, as the game names it).  The all-dependencies query
// follows the graph: every bundle reachable from the given one, direct ones
// first, each once, never the bundle itself, cycles included.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundleManifest : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::Manifest;
    // The asset name under which a game's manifest bundle holds it.
    static constexpr std::string_view AssetName = "AssetBundleManifest";

    explicit AssetBundleManifest(std::string name = std::string(AssetName)) : Asset(std::move(name)) {}

    // Adds a bundle with its direct dependencies, in their order.  Throws
    // std::invalid_argument for an empty key, a key added before, or an
    // empty dependency key.  Dependencies need not be listed themselves.
    void addBundle(std::string key, std::vector<std::string> directDependencies);

    // Every listed key, in the order added.
    std::vector<std::string> getAllAssetBundles() const;
    // Empty for a key that is not listed.
    std::vector<std::string> getDirectDependencies(std::string_view key) const;
    // Breadth first: the direct dependencies in their order, then theirs,
    // and so on; each key once; the bundle itself never.
    std::vector<std::string> getAllDependencies(std::string_view key) const;

    // The payload: u32 bundle count; per bundle its key, u32 dependency
    // count and the dependency keys (strings are u32 length + UTF-8).
    base::Bytes encode() const;
    static std::shared_ptr<AssetBundleManifest> decode(std::string name, std::span<const std::uint8_t> payload);

private:
    struct Bundle {
        std::string key;
        std::vector<std::string> dependencies;
    };
    const Bundle* find(std::string_view key) const;

    std::vector<Bundle> bundles_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace engine
