// ResMgr_bundles — the bundle side of ResMgr: naming rules, the manifest,
// the bundle cache with dependencies, the script bundle and the
// script-managed cache.
#include "resources/ResMgr.h"

#include <stdexcept>
#include <string_view>

#include "base/Log.h"
#include "base/Text.h"
#include "base/World.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/TextAsset.h"
#include "resources/KResourceModule.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// The manifest bundle and the manifest of the client world; the manifest is
// kept by its shared_ptr so that it outlives DisposeAll's unloading.
struct Manifest {
    engine::Ref<engine::AssetBundle> bundle;
    // Read by loadDepsSync. DisposeAll leaves it in place, so dependencies can still be looked up
    // until a new preload replaces it.
    std::shared_ptr<engine::AssetBundleManifest> manifest;
};

Manifest& manifest() { return base::World::current().get<Manifest>(); }

// The bytes of a bundle file, ready to open: read whole, then stripped.
engine::AssetBundle* openBundleFile(const std::string& relPath) {
    return engine::AssetBundle::createFromMemory(Util::Strip(ResMgr::LoadFileBytes(relPath, false)));
}

}  // namespace

// ---- Manifest ---------------------------------------------------------------

void ResMgr::PreloadManifest() {
    Manifest& loaded = manifest();
    if (loaded.bundle) return;
    const std::string path = KResourceModule::BundlesPathRelative() + KResourceModule::BuildPlatformName();
    std::optional<std::string> fullPath;
    // The full path is resolved for the log line alone; openBundleFile below takes the relative
    // path.
    KResourceModule::GetResourceFullPath(path, false, fullPath, false);
    Log::Debug("preloadManifest: {0}", fullPath.value_or(""));

    engine::AssetBundle* bundle = openBundleFile(path);
    // After a failed open the reference stays null, so a later call tries again instead of
    // returning at the top.
    loaded.bundle = bundle;
    if (!bundle)
        throw std::runtime_error("PreloadManifest: the manifest bundle \"" + path + "\" could not be opened");
    loaded.manifest = bundle->loadAsset<engine::AssetBundleManifest>(engine::AssetBundleManifest::AssetName);
}

// ---- Bundle cache -----------------------------------------------------------

engine::AssetBundle* ResMgr::LoadBundleSync(const std::string& relPath) {
    return loadBundle("LoadBundleSync: {0}", relPath);
}

engine::AssetBundle* ResMgr::LoadBundle(const std::string& relPath) { return loadBundle("LoadBundle: {0}", relPath); }

engine::AssetBundle* ResMgr::loadBundle(const char* logLine, const std::string& relPath) {
    Log::Debug(logLine, relPath);
    BundleMap& loaded = entries(state().LoadedBundles, "LoadedBundles");
    // A hit returns without looking at dependencies again. An entry whose bundle is gone, or that
    // was cached as absent, is dropped and the file is opened anew.
    if (const auto found = loaded.find(relPath); found != loaded.end()) {
        if (engine::AssetBundle* bundle = found->second.get()) return bundle;
        loaded.erase(found);
    }
    engine::AssetBundle* bundle = openBundleFile(KResourceModule::BundlesPathRelative() + relPath);
    // Cached before the dependencies load, so that a cycle finds it; a
    // bundle that could not be opened is cached as absent.
    loaded.insert_or_assign(relPath, engine::Ref<engine::AssetBundle>(bundle));
    // With bundles a and b that need each other, loading a caches a and then loads b; b asks for
    // a, finds the live entry and stops there.
    loadDepsSync(relPath);
    return bundle;
}

void ResMgr::loadDepsSync(const std::string& relativeUrl) {
    const engine::AssetBundleManifest* dependencies = manifest().manifest.get();
    // Checked before the lookup, so loading an uncached bundle needs a preloaded manifest even
    // when that bundle has no dependencies.
    if (!dependencies)
        throw std::runtime_error("loadDepsSync(\"" + relativeUrl +
                                 "\"): no bundle manifest is loaded; PreloadManifest must succeed first");
    // The manifest is asked by lower-case name, while the bundle cache is keyed by the path as
    // given. Going through LoadBundleSync reuses a dependency that is already live and brings in
    // its own dependencies.
    for (const std::string& dependency : dependencies->getAllDependencies(lowerCase(relativeUrl)))
        LoadBundleSync(dependency);
}

base::Bytes ResMgr::LoadBytesFromBundle(const std::string& relPath) {
    // "Config/Items.txt" is looked for in the bundle named by the MD5Path of "config", as the
    // asset "items".
    const std::string key = GetBundleName(relPath);
    engine::AssetBundle* bundle = LoadBundle(key);
    if (!bundle)
        throw std::runtime_error("LoadBytesFromBundle(\"" + relPath + "\"): bundle \"" + key +
                                 "\" could not be opened");
    const std::string name = GetAssetName(relPath);
    const auto text = bundle->loadAsset<engine::TextAsset>(name);
    if (!text)
        throw std::runtime_error("LoadBytesFromBundle(\"" + relPath + "\"): bundle \"" + key +
                                 "\" holds no text asset \"" + name + "\"");
    return base::Bytes(text->bytes().begin(), text->bytes().end());
}

// ---- Script bundle ----------------------------------------------------------

engine::AssetBundle* ResMgr::LoadLGame(const std::string& relPath) {
    engine::Ref<engine::AssetBundle>& lgame = state().lgame;
    // One slot serves whatever path is passed: while the held bundle is live, relPath is ignored.
    // The script bundle bypasses loadBundle, so it is not entered in LoadedBundles and loads no
    // dependencies.
    if (!lgame) lgame = openBundleFile(KResourceModule::BundlesPathRelative() + Util::MD5Path(relPath));
    return lgame.get();
}

engine::AssetBundle* ResMgr::ReLoadLGame(const std::string& relPath) {
    engine::Ref<engine::AssetBundle>& lgame = state().lgame;
    if (engine::AssetBundle* bundle = lgame.get()) {
        bundle->unload(true);
        lgame = nullptr;
    }
    return LoadLGame(relPath);
}

std::optional<base::Bytes> ResMgr::LoadLGameScript(const std::string& relPath) {
    engine::AssetBundle* bundle = LoadLGame("lgame");
    if (!bundle)
        throw std::runtime_error("GetLuaFile(\"" + relPath + "\"): the script bundle \"lgame\" could not be opened");
    // GetAssetName cuts the "lgame/" prefix off again and lower-cases the rest. A script missing
    // from the bundle gives nullopt, while a bundle that cannot be opened throws above.
    const auto script = bundle->loadAsset<engine::TextAsset>(GetAssetName("lgame/" + Util::MD5Path(relPath)));
    if (!script) return std::nullopt;
    return base::Bytes(script->bytes().begin(), script->bytes().end());
}

// ---- Script-managed cache ---------------------------------------------------

void ResMgr::SetCacheBundles(const std::string& url, engine::AssetBundle* bundle) {
    BundleMap& cache = entries(state().dynaLoadedBundles, "dynaLoadedBundles");
    const auto found = cache.find(url);
    // A live entry is kept and the new bundle is not stored; an entry that is empty or whose
    // bundle is gone is filled. To replace a live one, UnLoadCacheBundles must come first.
    if (found == cache.end())
        cache.emplace(url, bundle);
    else if (!found->second)
        found->second = bundle;
}

engine::AssetBundle* ResMgr::GetCacheBundle(const std::string& url) {
    const BundleMap& cache = entries(state().dynaLoadedBundles, "dynaLoadedBundles");
    const auto found = cache.find(url);
    return found == cache.end() ? nullptr : found->second.get();
}

void ResMgr::UnLoadCacheBundles(const std::string& relPath) {
    BundleMap& cache = entries(state().dynaLoadedBundles, "dynaLoadedBundles");
    const auto found = cache.find(relPath);
    if (found == cache.end()) return;
    if (engine::AssetBundle* bundle = found->second.get()) {
        bundle->unload(true);
        cache.erase(found);
    }
}

// ---- Names ------------------------------------------------------------------

std::string ResMgr::lowerCase(std::string_view text) { return base::lowerCase(text); }

std::string ResMgr::GetBundleName(const std::string& path) {
    std::string directory = lowerCase(path);
    const std::size_t slash = directory.rfind('/');
    // "UI/Main/Panel.prefab" gives "ui/main", so files of one directory share a bundle name. A
    // path with no slash, or with its only slash in front, such as "/panel", is hashed whole.
    if (slash != std::string::npos && slash > 0) directory.resize(slash);
    std::string md5 = Util::MD5Path(directory);
    Log::Debug("BundleName path: {0}, md5: {1}", directory, md5);
    return md5;
}

std::string ResMgr::GetAssetName(const std::string& path) {
    std::string_view name(path);
    // The directory goes first, so a dot in it is not taken for an extension. Only the last
    // extension is cut: "UI/Panel.v2.prefab" gives "panel.v2", and ".atlas" gives an empty name.
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    return lowerCase(name);
}

// ---- Disposal ---------------------------------------------------------------

void ResMgr::DisposeAll() {
    State& caches = state();
    // New maps take the place of the old ones, which are not cleared: whoever still shares an old
    // map keeps its entries.
    caches.LoadedTexture2D = std::make_shared<RefMap<engine::Texture2D>>();
    caches.LoadedMaterials = std::make_shared<RefMap<engine::Material>>();
    caches.LoadedSprites = std::make_shared<RefMap<engine::SpriteAtlas>>();
    caches.LoadedPrefabs = std::make_shared<RefMap<engine::Object>>();
    caches.dynaLoadedBundles = std::make_shared<BundleMap>();
    caches.LoadedBundles = std::make_shared<BundleMap>();
    // Cleared so that the next PreloadManifest opens the bundle again instead of returning early.
    manifest().bundle = nullptr;
    engine::BundleRegistry::unloadAll(false);
}

}  // namespace KSFramework
