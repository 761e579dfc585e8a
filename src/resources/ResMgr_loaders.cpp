// ResMgr_loaders — the asset loaders of ResMgr: templates, materials,
// sprite atlases and sprites, textures, each kind with its cache.
#include "resources/ResMgr.h"

#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "base/Log.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/SceneTemplate.h"

namespace KSFramework {
namespace {

// The live asset cached under `name`, or null; an entry whose asset is gone
// (or was missing from its bundle) counts as absent.
template <class T>
T* cached(const ResMgr::RefMap<T>& cache, const std::string& name) {
    const auto found = cache.find(name);
    return found == cache.end() ? nullptr : found->second.get();
}

// The template behind each root the template cache holds: scripts see (and
// may store) the root only, and the pools need the template that owns it.
struct TemplatesByRoot {
    std::unordered_map<const engine::Object*, engine::Ref<engine::SceneTemplate>> entries;
};
TemplatesByRoot& templates() { return base::World::current().get<TemplatesByRoot>(); }

// What the template cache keeps for a loaded asset: a template as its root
// scene object, any other asset as it is.
engine::Object* cachedForm(const std::shared_ptr<engine::Object>& asset) {
    const auto prefab = std::dynamic_pointer_cast<engine::SceneTemplate>(asset);
    // A null asset fails the cast too and comes back as null.
    if (!prefab) return asset.get();
    auto& entries = templates().entries;
    // Dead templates are dropped before the insert, to keep the map from filling up with them. The
    // insert overwrites, because a new root may sit at the address of an old one.
    std::erase_if(entries, [](const auto& entry) { return !entry.second; });
    entries.insert_or_assign(prefab->root(), engine::Ref<engine::SceneTemplate>(prefab));
    return prefab->root();
}

}  // namespace

engine::AssetBundle* ResMgr::bundleFor(const std::string& key, BundleLoad load, bool reuseCached) {
    engine::AssetBundle* bundle = nullptr;
    // With reuseCached a live entry skips the loader and its log line; otherwise the loader makes
    // the same check itself, so a live bundle is not opened twice either way.
    if (reuseCached) bundle = cached(entries(state().LoadedBundles, "LoadedBundles"), key);
    if (!bundle) bundle = (this->*load)(key);
    if (!bundle) throw std::runtime_error("bundle \"" + key + "\" is null: its data could not be opened as a bundle");
    return bundle;
}

// ---- Templates --------------------------------------------------------------

engine::Object* ResMgr::loadPrefab(const std::string& prefabName, BundleLoad load, bool reuseCached) {
    // The key is the name as given, while GetPrefab lower-cases its argument; a prefab that
    // GetPrefab is to find must therefore be cached under its lower-case name.
    if (engine::Object* asset = cached(entries(state().LoadedPrefabs, "LoadedPrefabs"), prefabName)) return asset;
    engine::AssetBundle* bundle = bundleFor(GetBundleName(prefabName), load, reuseCached);
    engine::Object* kept = cachedForm(bundle->loadAsset(GetAssetName(prefabName)));
    // An asset missing from the bundle is cached as null; cached() treats that as absent, so the
    // next request looks again.
    entries(state().LoadedPrefabs, "LoadedPrefabs").insert_or_assign(prefabName, engine::Ref<engine::Object>(kept));
    return kept;
}

engine::Object* ResMgr::GetPrefab(const std::string& prefabName) {
    return cached(entries(state().LoadedPrefabs, "LoadedPrefabs"), lowerCase(prefabName));
}

engine::SceneObject* ResMgr::LoadPrefabSync(const std::string& prefabName) {
    // Gives null for an asset that is not a scene object, although that asset stays in the cache.
    return dynamic_cast<engine::SceneObject*>(loadPrefab(prefabName, &ResMgr::LoadBundleSync, true));
}

std::shared_ptr<engine::SceneTemplate> ResMgr::GetPrefabTemplate(const std::string& prefabName) {
    engine::Object* root = GetPrefab(prefabName);
    const auto found = templates().entries.find(root);
    if (!root || found == templates().entries.end()) return nullptr;
    std::shared_ptr<engine::SceneTemplate> prefab = found->second.lock();
    // The map is keyed by address, so a match alone is not enough: the template must still be
    // alive and still own this root.
    return prefab && prefab->root() == root ? prefab : nullptr;
}

// The name is taken by value because the coroutine can outlive the caller's argument. Nothing is
// yielded: the whole load runs in one step, and the result is read from the template cache
// afterwards.
engine::Routine ResMgr::LoadPrefab(std::string prefabName) {
    loadPrefab(prefabName, &ResMgr::LoadBundle, false);
    co_return;
}

// ---- Materials --------------------------------------------------------------

engine::Material* ResMgr::loadMaterial(const std::string& materialName, BundleLoad load) {
    if (engine::Material* material = cached(entries(state().LoadedMaterials, "LoadedMaterials"), materialName))
        return material;
    engine::AssetBundle* bundle = bundleFor(GetBundleName(materialName), load, false);
    const auto material = bundle->loadAsset<engine::Material>(GetAssetName(materialName));
    // A material missing from the bundle is cached and returned as null, not reported as an error.
    entries(state().LoadedMaterials, "LoadedMaterials")
        .insert_or_assign(materialName, engine::Ref<engine::Material>(material));
    return material.get();
}

engine::Material* ResMgr::GetMaterial(const std::string& materialName) {
    const auto& materials = entries(state().LoadedMaterials, "LoadedMaterials");
    // Unlike GetPrefab, this throws for an unknown name; an entry whose material is gone still
    // returns null.
    const auto found = materials.find(lowerCase(materialName));
    if (found == materials.end())
        throw std::out_of_range("GetMaterial(\"" + materialName + "\"): no material is cached under \"" +
                                lowerCase(materialName) + "\"");
    return found->second.get();
}

engine::Material* ResMgr::LoadMaterialSync(const std::string& materialName) {
    return loadMaterial(materialName, &ResMgr::LoadBundleSync);
}

// As with LoadPrefab, nothing is yielded; the material is fetched from the cache afterwards.
engine::Routine ResMgr::LoadMaterial(std::string materialName) {
    loadMaterial(materialName, &ResMgr::LoadBundle);
    co_return;
}

// ---- Sprite atlases and sprites ---------------------------------------------

engine::SpriteAtlas* ResMgr::loadSpriteAtlas(const std::string& atlasName, BundleLoad load) {
    // The bundle key is the whole lower-case atlas name, not the hash of its directory: "UI/Icons"
    // opens the bundle "ui/icons" and asks it for "icons". The atlas cache is keyed by the name as
    // given.
    engine::AssetBundle* bundle = bundleFor(lowerCase(atlasName), load, true);
    const auto atlas = bundle->loadAsset<engine::SpriteAtlas>(GetAssetName(atlasName));
    entries(state().LoadedSprites, "LoadedSprites")
        .insert_or_assign(atlasName, engine::Ref<engine::SpriteAtlas>(atlas));
    Log::Info("LoadedSpriteAtlas: {0}", atlasName);
    return atlas.get();
}

engine::SpriteAtlas* ResMgr::LoadSpriteAtlasSync(const std::string& atlasName) {
    if (engine::SpriteAtlas* atlas = cached(entries(state().LoadedSprites, "LoadedSprites"), atlasName)) return atlas;
    return loadSpriteAtlas(atlasName, &ResMgr::LoadBundleSync);
}

engine::Routine ResMgr::LoadSpriteAtlas(std::string atlasName) {
    // A cached atlas ends the routine without yielding a value; the caller can then take it from
    // LoadedSprites.
    if (cached(entries(state().LoadedSprites, "LoadedSprites"), atlasName)) co_return;
    co_yield engine::Ref<engine::SpriteAtlas>(loadSpriteAtlas(atlasName, &ResMgr::LoadBundle));
}

engine::Sprite* ResMgr::GetSprite(const std::string& atlasName, const std::string& spriteName) {
    // Loads the atlas on first use, so this call can block on opening a bundle.
    engine::SpriteAtlas* atlas = LoadSpriteAtlasSync(atlasName);
    if (!atlas)
        throw std::runtime_error("GetSprite(\"" + atlasName + "\", \"" + spriteName + "\"): sprite atlas \"" +
                                 atlasName + "\" is null: its bundle holds no such atlas");
    return atlas->getSprite(spriteName).get();
}

// ---- Textures ---------------------------------------------------------------

engine::Texture2D* ResMgr::LoadTextureSync(const std::string& relPath) {
    if (engine::Texture2D* texture = cached(entries(state().LoadedTexture2D, "LoadedTexture2D"), relPath))
        return texture;
    engine::AssetBundle* bundle = bundleFor(GetBundleName(relPath), &ResMgr::LoadBundleSync, true);
    // A texture missing from the bundle is returned as null and looked for again on the next call.
    const auto texture = bundle->loadAsset<engine::Texture2D>(GetAssetName(relPath));
    entries(state().LoadedTexture2D, "LoadedTexture2D")
        .insert_or_assign(relPath, engine::Ref<engine::Texture2D>(texture));
    return texture.get();
}

engine::Texture2D* ResMgr::LoadTexture2DFromBundle(engine::AssetBundle* bundle, const std::string& relPath) {
    if (!bundle) throw std::invalid_argument("LoadTexture2DFromBundle(\"" + relPath + "\"): the bundle is null");
    // The texture is not entered in LoadedTexture2D, so each call goes to the given bundle.
    return bundle->loadAsset<engine::Texture2D>(GetAssetName(relPath)).get();
}

}  // namespace KSFramework
