// AssetBundleManifest — the dependency graph and its payload.
#include "platform/engine/AssetBundleManifest.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/FormatError.h"

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

namespace engine {

// Keeps the bundle graph in two parts: records in a vector in the order added, and a sorted map
// from each key to its position there. addBundle extends both and checks its input before touching
// either. The dependency queries look keys up through find, and decode rebuilds a manifest through
// addBundle, so a payload meets the same checks as a direct call.
void AssetBundleManifest::addBundle(std::string key, std::vector<std::string> directDependencies) {
    if (key.empty()) throw std::invalid_argument("a bundle in the manifest needs a key");
    const auto at = index_.lower_bound(key);
    if (at != index_.end() && at->first == key)
        throw std::invalid_argument("the manifest lists the bundle \"" + key + "\" twice");
    for (const auto& dependency : directDependencies)
        if (dependency.empty()) throw std::invalid_argument("the bundle \"" + key + "\" has an empty dependency key");
    // Stores the position the record is about to take, so it must run before the push_back: the
    // third bundle gets 2. The key is copied here because the next line moves it away.
    index_.emplace_hint(at, key, bundles_.size());
    bundles_.push_back({std::move(key), std::move(directDependencies)});
}

// The pointer leads into the vector, so a later addBundle that reallocates it leaves the pointer
// dangling.
const AssetBundleManifest::Bundle* AssetBundleManifest::find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &bundles_[found->second];
}

std::vector<std::string> AssetBundleManifest::getAllAssetBundles() const {
    std::vector<std::string> keys;
    keys.reserve(bundles_.size());
    for (const auto& bundle : bundles_) keys.push_back(bundle.key);
    return keys;
}

std::vector<std::string> AssetBundleManifest::getDirectDependencies(std::string_view key) const {
    const Bundle* bundle = find(key);
    return bundle ? bundle->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::getAllDependencies(std::string_view key) const {
    std::vector<std::string> all;
    // Starting with the key itself keeps a cycle from listing it. The views refer to the caller's
    // key and to strings in bundles_, which stay put during this const call. If A needs B and C, B
    // needs D, and C needs A and D, the result for A is B, C, D.
    std::set<std::string_view, std::less<>> seen{key};
    std::deque<const Bundle*> pending;
    if (const Bundle* start = find(key)) pending.push_back(start);
    while (!pending.empty()) {
        const Bundle* bundle = pending.front();
        pending.pop_front();
        for (const auto& dependency : bundle->dependencies) {
            if (!seen.insert(dependency).second) continue;
            all.push_back(dependency);
            // A dependency with no record of its own stays in the result but leads no further.
            if (const Bundle* next = find(dependency)) pending.push_back(next);
        }
    }
    return all;
}

base::Bytes AssetBundleManifest::encode() const {
    LittleEndianWriter out;
    out.u32(static_cast<std::uint32_t>(bundles_.size()));
    for (const auto& bundle : bundles_) {
        out.string(bundle.key);
        out.u32(static_cast<std::uint32_t>(bundle.dependencies.size()));
        for (const auto& dependency : bundle.dependencies) out.string(dependency);
    }
    return out.take();
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::decode(std::string name,
                                                                 std::span<const std::uint8_t> payload) {
    auto manifest = std::make_shared<AssetBundleManifest>(std::move(name));
    LittleEndianReader in(payload);
    const std::uint32_t count = in.u32("bundle count");
    // Each bundle takes at least its key's length and its dependency count.
    manifest->bundles_.reserve(std::min<std::size_t>(count, payload.size() / 8));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string key = in.string("bundle key");
        const std::uint32_t dependencyCount = in.u32("dependency count");
        std::vector<std::string> dependencies;
        for (std::uint32_t d = 0; d < dependencyCount; ++d) dependencies.push_back(in.string("dependency key"));
        // An empty or repeated key here comes from the payload, so it is reported as a FormatError
        // with the same message.
        try {
            manifest->addBundle(std::move(key), std::move(dependencies));
        } catch (const std::invalid_argument& bad) {
            throw FormatError(bad.what());
        }
    }
    in.expectEnd("the manifest");
    return manifest;
}

}  // namespace engine
