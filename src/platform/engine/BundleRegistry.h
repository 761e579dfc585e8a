// BundleRegistry — the list of loaded bundles of the client world, and the
// owner of assets that outlived their bundle.
//
// Ownership of loaded assets: a bundle owns each asset it has loaded; when a
// bundle is unloaded without its objects, its assets pass to this registry
// ("loose" assets) so that everyone using them can go on.  Whoever needs an
// asset keeps the shared_ptr a load returned (a template keeps the
// materials and atlases its components use); a Ref only observes.
//
// unloadUnusedAssets destroys every asset that nobody uses: one whose only
// owner is its bundle's cache or this registry, none of whose parts (an
// atlas's sprites and texture) is held elsewhere.  Its Refs read null; a live
// bundle decodes it afresh on the next load.  The world's thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AssetBundle;
class Object;

class BundleRegistry {
public:
    // In the order they were created.
    static std::vector<AssetBundle*> loadedBundles();
    // AssetBundle::unload(unloadAllObjects) of every loaded bundle.
    static void unloadAll(bool unloadAllObjects);
    // Returns how many assets it destroyed.
    static std::size_t unloadUnusedAssets();

private:
    friend class AssetBundle;

    static void add(std::shared_ptr<AssetBundle> bundle);
    static std::shared_ptr<AssetBundle> remove(const AssetBundle& bundle);
    static void keepLoose(std::shared_ptr<Object> asset);
};

}  // namespace engine
