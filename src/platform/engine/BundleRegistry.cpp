// BundleRegistry — the loaded list and the loose assets.
#include "platform/engine/BundleRegistry.h"

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Unloadable.h"

#include "base/World.h"

#include <algorithm>

namespace engine {
namespace {

// The bundles and loose assets of a client world.
struct State {
    // Holds shared ownership of the loaded bundles and of loose assets, kept per world and reached
    // through state(). Bundles enter through add and leave through remove, while loose assets
    // enter through keepLoose and leave once unloadUnusedAssets finds them unused.
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    std::vector<std::shared_ptr<Object>> loose;
};

State& state() { return base::World::current().get<State>(); }

}  // namespace

// The pointers do not own the bundles, so they are good only while something else keeps those
// alive.
std::vector<AssetBundle*> BundleRegistry::loadedBundles() {
    std::vector<AssetBundle*> all;
    all.reserve(state().bundles.size());
    for (const auto& bundle : state().bundles) all.push_back(bundle.get());
    return all;
}

void BundleRegistry::unloadAll(bool unloadAllObjects) {
    // A copy, so the loop and the bundles in it stay valid even if unloading takes entries out of
    // the registry.
    const auto bundles = state().bundles;
    for (const auto& bundle : bundles) bundle->unload(unloadAllObjects);
}

std::size_t BundleRegistry::unloadUnusedAssets() {
    std::size_t total = 0;
    // Releasing a template lets go of the materials and atlases it used,
    // which may leave those unused in turn.
    for (std::size_t released = 1; released != 0; total += released) {
        // Cleared in the body, so the starting 1 only gets the loop going and is never counted. If
        // one pass frees a template and the next its material, a third finds nothing and the total
        // is 2.
        released = 0;
        for (const auto& bundle : state().bundles) released += bundle->releaseUnused();
        released += std::erase_if(state().loose, [](std::shared_ptr<Object>& asset) {
            auto& owned = dynamic_cast<Unloadable&>(*asset);
            // The registry's own reference accounts for one, so a higher count means another
            // holder.
            if (asset.use_count() > 1 || owned.partsInUse()) return false;
            owned.destroyUnloaded();
            return true;
        });
    }
    return total;
}

void BundleRegistry::add(std::shared_ptr<AssetBundle> bundle) { state().bundles.push_back(std::move(bundle)); }

std::shared_ptr<AssetBundle> BundleRegistry::remove(const AssetBundle& bundle) {
    auto& bundles = state().bundles;
    const auto found =
        std::find_if(bundles.begin(), bundles.end(), [&bundle](const auto& held) { return held.get() == &bundle; });
    if (found == bundles.end()) return nullptr;
    // Moved out before the erase, so the caller receives the registry's reference and the bundle
    // outlives its removal.
    auto removed = std::move(*found);
    bundles.erase(found);
    return removed;
}

// The asset must also be an Unloadable, since unloadUnusedAssets casts it to one by reference.
void BundleRegistry::keepLoose(std::shared_ptr<Object> asset) { state().loose.push_back(std::move(asset)); }

}  // namespace engine
