// ResMgr_lua — the script glue of ResMgr under KSFramework.ResMgr: statics on
// the class (the static fields are the client world's ResMgr::State),
// instance members on ResMgr.Instance, the caches as host dictionaries that
// scripts read and change in place.
#include "resources/ResMgr.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/lua/Class.h"

namespace KSFramework {

// The quoted names are what scripts call, so renaming a C++ member must leave its string alone.
// The static fields point at members of State that the loaders use too: an asset a script stores
// in LoadedPrefabs under "ui/panel" is what GetPrefab("UI/Panel") returns, with no bundle opened.
// DisposeAll puts new maps into the cache fields and SetLanguage a new one into I18nList, so a
// script should read the field again afterwards instead of keeping the dictionary.
void ResMgr::RegisterGlue(lua::Env& env) {
    // The registration is one chained expression up to the final semicolon. Whether a member is
    // static decides how scripts reach it: GetAssetName sits on the class, GetBundleName on the
    // instance. LoadPrefab, LoadMaterial and LoadSpriteAtlas return a Routine and not the asset,
    // so scripts get the result from the caches or, for an atlas that was not cached, from the
    // yielded value.
    lua::Class<ResMgr>(env, "KSFramework.ResMgr")
        .staticField("Instance", &ResMgr::State::Instance)
        // File search strategy and game files
        .staticField("StageFileName", &ResMgr::State::StageFileName)
        .staticField("VersionFileName", &ResMgr::State::VersionFileName)
        .staticMethod("SetFileSearchStrategy", &ResMgr::SetFileSearchStrategy)
        .staticMethod("IsBiggerThan", &ResMgr::IsBiggerThan)
        .staticMethod("LoadFileBytes", &ResMgr::LoadFileBytes)
        .staticMethod("LoadInAppFileBytes", &ResMgr::LoadInAppFileBytes)
        .staticMethod("GetLuaFile", &ResMgr::GetLuaFile)
        .staticMethod("IsReadDirect", &ResMgr::IsReadDirect)
        .staticMethod("CopyFile", &ResMgr::CopyFile)
        .staticMethod("WriteDocFile", &ResMgr::WriteDocFile)
        .staticMethod("LoadAndUnzipFile", &ResMgr::LoadAndUnzipFile)
        .staticMethod("LoadAndUnzipInAppFile", &ResMgr::LoadAndUnzipInAppFile)
        // Bundle cache
        .staticField("LoadedBundles", &ResMgr::State::LoadedBundles)
        .staticField("dynaLoadedBundles", &ResMgr::State::dynaLoadedBundles)
        .staticField("lgame", &ResMgr::State::lgame)
        .staticMethod("PreloadManifest", &ResMgr::PreloadManifest)
        .staticMethod("LoadLGame", &ResMgr::LoadLGame)
        .staticMethod("ReLoadLGame", &ResMgr::ReLoadLGame)
        // A nil path has no asset name.
        .staticMethod("GetAssetName",
                      +[](const std::optional<std::string>& path) -> std::optional<std::string> {
                          // The optional carries nil in and out; GetAssetName itself takes a
                          // string reference, which has no form for nil.
                          if (!path) return std::nullopt;
                          // An empty path is not nil: it gives an empty name, while
                          // "UI/Panel.prefab" gives "panel".
                          return ResMgr::GetAssetName(*path);
                      })
        .staticMethod("DisposeAll", &ResMgr::DisposeAll)
        .method("LoadBundleSync", &ResMgr::LoadBundleSync)
        .method("LoadBundle", &ResMgr::LoadBundle)
        .method("LoadBytesFromBundle", &ResMgr::LoadBytesFromBundle)
        .method("SetCacheBundles", &ResMgr::SetCacheBundles)
        .method("GetCacheBundle", &ResMgr::GetCacheBundle)
        .method("UnLoadCacheBundles", &ResMgr::UnLoadCacheBundles)
        .method("GetBundleName", &ResMgr::GetBundleName)
        .method("SetLanguage", &ResMgr::SetLanguage)
        .method("ChangeLanguage", &ResMgr::ChangeLanguage)
        .staticField("I18nList", &ResMgr::State::I18nList)
        // Asset loaders
        .staticField("LoadedPrefabs", &ResMgr::State::LoadedPrefabs)
        .staticField("LoadedMaterials", &ResMgr::State::LoadedMaterials)
        .staticField("LoadedSprites", &ResMgr::State::LoadedSprites)
        .staticField("LoadedTexture2D", &ResMgr::State::LoadedTexture2D)
        .staticMethod("LoadTexture2DFromBundle", &ResMgr::LoadTexture2DFromBundle)
        .method("GetPrefab", &ResMgr::GetPrefab)
        .method("LoadPrefabSync", &ResMgr::LoadPrefabSync)
        .method("LoadPrefab", &ResMgr::LoadPrefab)
        .method("GetMaterial", &ResMgr::GetMaterial)
        .method("LoadMaterialSync", &ResMgr::LoadMaterialSync)
        .method("LoadMaterial", &ResMgr::LoadMaterial)
        .method("GetSprite", &ResMgr::GetSprite)
        .method("LoadSpriteAtlasSync", &ResMgr::LoadSpriteAtlasSync)
        .method("LoadSpriteAtlas", &ResMgr::LoadSpriteAtlas)
        .method("LoadTextureSync", &ResMgr::LoadTextureSync)
        // Avatars
        .staticField("urlTextureList", &ResMgr::State::urlTextureList)
        .method("DownloadImage", &ResMgr::DownloadImage)
        .method("UploadHead", &ResMgr::UploadHead);
}

}  // namespace KSFramework
