// ResMgr — the host's game-file manager: which copy of the game files is
// used (the file search strategy), whole-file reads by relative path, the
// script lookup of the Lua loader, the document-directory writers, the
// asset bundle cache and the asset loaders with their caches.
//
// Members are reached by scripts under the same names: statics on the
// class, instance members on ResMgr.Instance (which keeps no state of its
// own).  The script-visible statics are members of the client world's State
// (ResMgr::state()), which scripts may replace.  They live as long as the
// world: the bundle and asset caches survive script restarts and are dropped
// only by DisposeAll (the restart after a hot update).  Paths go
// through KResourceModule (document directory first while it takes part,
// then the in-app directory).  Writes stay inside the document directory:
// a relative path that is absolute or climbs out with ".." is refused with
// std::invalid_argument before anything is read or written, and files are
// replaced whole through Util's atomic write.  Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Bytes.h"
#include "base/World.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/Texture2D.h"
#include "platform/ui/Texture.h"

namespace lua {
class Env;
}

namespace KSFramework {

class ResMgr {
public:
    template <class T>
    using RefMap = std::unordered_map<std::string, engine::Ref<T>>;
    using BundleMap = RefMap<engine::AssetBundle>;
    using I18nMap = std::unordered_map<std::string, std::string>;
    using TextureMap = std::unordered_map<std::string, std::shared_ptr<ui::Texture>>;

    // The resource manager's state in the client world; scripts read and
    // replace each member as a static of the class.
    struct State {
        // The object host code calls instance members on; they keep no
        // state of their own.  Scripts may replace it (nil included): the
        // host uses what is there at its next access, through Current().
        std::shared_ptr<ResMgr> Instance{new ResMgr()};

        // The stage file: its text names the server stage a build belongs to.
        std::string StageFileName = "stage";
        // The version file: "major.minor.patch".
        std::string VersionFileName = "version.txt";

        // Bundle key (as the caller passed it) -> bundle, with every dependency.
        std::shared_ptr<BundleMap> LoadedBundles = std::make_shared<BundleMap>();
        // URL or path -> bundle, filled only by scripts through SetCacheBundles.
        std::shared_ptr<BundleMap> dynaLoadedBundles = std::make_shared<BundleMap>();
        // The script bundle, kept apart from LoadedBundles so that every
        // restart can reload it.
        engine::Ref<engine::AssetBundle> lgame;

        // Table texts by table path that scripts supply instead of a bundle;
        // the host only reads it.
        std::shared_ptr<I18nMap> I18nList = std::make_shared<I18nMap>();
        // How the platform SDK learns the language: the SDK bridge sits
        // above the resources, so the boot installs it (InitSdk.SetLocalLanguage).
        std::function<void(const std::string& language)> LanguageToSdk;

        // Template path -> the asset found under it (any kind; a template's root).
        std::shared_ptr<RefMap<engine::Object>> LoadedPrefabs = std::make_shared<RefMap<engine::Object>>();
        std::shared_ptr<RefMap<engine::Material>> LoadedMaterials = std::make_shared<RefMap<engine::Material>>();
        // Atlas name -> atlas.
        std::shared_ptr<RefMap<engine::SpriteAtlas>> LoadedSprites = std::make_shared<RefMap<engine::SpriteAtlas>>();
        std::shared_ptr<RefMap<engine::Texture2D>> LoadedTexture2D = std::make_shared<RefMap<engine::Texture2D>>();

        // Avatar key -> picture, as the UI shows it; made by the first
        // DownloadImage, never cleared.
        std::shared_ptr<TextureMap> urlTextureList;
    };
    static State& state() { return base::World::current().get<State>(); }

    // *Instance; std::logic_error while a script has set it to nil.
    static ResMgr& Current();

    ResMgr(const ResMgr&) = delete;
    ResMgr& operator=(const ResMgr&) = delete;

    // Publishes the class as KSFramework.ResMgr.
    static void RegisterGlue(lua::Env& env);

    // ---- File search strategy ----------------------------------------------

    // Decides KResourceModule's UseDocFiles: the downloaded files take part
    // only when a downloaded version file exists, both stage texts are
    // equal byte for byte, the downloaded version is the bigger one, and
    // the downloaded boot files (the manifest and the script bundle) that
    // the document directory holds open as bundles.  A broken download is
    // logged as an error naming its file and the in-app copy is used, so
    // that the hot-update script still runs and can download again.  A
    // missing in-app stage or version file, or a malformed version, throws
    // and leaves UseDocFiles as it was.
    static void SetFileSearchStrategy();
    // Whether version `self` is bigger than `other`, comparing the first
    // three "."-separated integer components in turn (later ones are
    // ignored; white space around a component and a sign are allowed, an
    // empty component is 0).  Fewer than three components, or one that is
    // no integer, throws std::invalid_argument.
    static bool IsBiggerThan(const std::string& self, const std::string& other);

    // ---- Game files -----------------------------------------------------------

    // The bytes of a game file by relative path; the document copy when it
    // takes part (UseDocFiles or `containDocFiles`) and exists.  A file in
    // neither directory throws std::filesystem::filesystem_error.  In the
    // editor's direct mode every file comes from the in-app directory.
    static base::Bytes LoadFileBytes(const std::string& relPath, bool containDocFiles);
    // The bytes of the in-app copy (KResourceModule::LoadSyncFromStreamingAssets).
    static base::Bytes LoadInAppFileBytes(const std::string& relPath);
    // A Lua script by its lower-case relative path ("ui/login.lua").  Direct
    // mode: "Product/Lua/" + relPath under the working directory (the
    // editor project), whatever the letter case of the file's path
    // (ScriptFiles), or nullopt when there is no such file.  Otherwise the
    // script bundle's copy, or an empty array (with the error
    // "Lua not found: " + relPath, except for the binding layer's own
    // utility module, build setting "LuaUtilityModulePath").
    static std::optional<base::Bytes> GetLuaFile(const std::string& relPath);
    // True only in the editor with hot-update simulation off: scripts and
    // files are read straight from the sources.
    static bool IsReadDirect();

    // ---- Document directory -------------------------------------------------

    // Copies the in-app copy of a game file to the same relative path in
    // the document directory.
    static void CopyFile(const std::string& relPath);
    // Writes `content` as the document directory's file at `relPath`.
    static void WriteDocFile(const std::string& relPath, const base::Bytes& content);
    // The text of a gzip-compressed game file (document copy while UseDocFiles).
    static std::string LoadAndUnzipFile(const std::string& relpath);
    // The text of a gzip-compressed in-app file.
    static std::string LoadAndUnzipInAppFile(const std::string& relpath);

    // ---- Bundle cache ---------------------------------------------------------
    // A bundle with key K is the file KResourceModule::BundlesPathRelative()
    // + K, read whole (document copy only while UseDocFiles), passed through
    // Util::Strip and opened from memory.  Bundles and assets are held as
    // Refs: an entry whose object is gone (unloaded behind the cache's back,
    // or never created because its data could not be opened) counts as
    // absent and is replaced by the next load.  A missing bundle file throws
    // the std::filesystem::filesystem_error of LoadFileBytes; a bundle that
    // cannot be opened, an asset that is not there and a manifest that was
    // never loaded throw std::runtime_error where a caller needs them.

    // Opens the manifest bundle (key BuildPlatformName, for example
    // "Bundles/Android/Android") and takes its "AssetBundleManifest"; a no-op
    // while the manifest bundle is loaded.  Data that cannot be opened
    // throws std::runtime_error.
    static void PreloadManifest();
    // The bundle under `relPath`, loaded with its dependencies when absent;
    // null when its data could not be opened.  The bundle enters the cache
    // before its dependencies load, so dependency cycles end.
    engine::AssetBundle* LoadBundleSync(const std::string& relPath);
    // LoadBundleSync under another log line; equally synchronous.
    engine::AssetBundle* LoadBundle(const std::string& relPath);
    // The bytes of the text asset at an asset path (bundle GetBundleName,
    // asset GetAssetName).
    base::Bytes LoadBytesFromBundle(const std::string& relPath);
    // The script bundle, loaded from the file named MD5Path(relPath) when
    // absent; a loaded one is returned whatever `relPath` says.
    static engine::AssetBundle* LoadLGame(const std::string& relPath);
    // Unloads the script bundle with every object loaded from it, then LoadLGame.
    static engine::AssetBundle* ReLoadLGame(const std::string& relPath);

    // The script-managed cache: the first bundle stored under a URL stays
    // (while it lives).
    void SetCacheBundles(const std::string& url, engine::AssetBundle* bundle);
    engine::AssetBundle* GetCacheBundle(const std::string& url);
    // Unloads a live bundle of that URL with its objects and drops the
    // entry; unknown URLs and gone bundles are left alone.
    void UnLoadCacheBundles(const std::string& relPath);

    // Bundle names.  Every asset of one directory lives in one bundle, named
    // by the MD5 (Util::MD5Path) of the lower-cased directory path: for
    // "UI/Login/LoginPanel.png" the MD5 of "ui/login".  A path without "/",
    // or whose only "/" is its first character, is hashed whole.  Letters
    // are lower-cased in ASCII; other bytes stay as they are.
    std::string GetBundleName(const std::string& path);
    // The asset's name inside its bundle: the path's file name without
    // directory and extension, lower-cased ("loginpanel").
    static std::string GetAssetName(const std::string& path);

    // Drops the bundle and asset caches and the manifest bundle, then
    // unloads every bundle (the script bundle too) leaving the objects
    // already loaded from them alive.  The manifest itself stays until
    // PreloadManifest replaces it.
    static void DisposeAll();

    // The bytes of the text asset named after `relPath` in the script bundle
    // "lgame" (loaded on first use), or nullopt when the bundle holds no such
    // script.
    static std::optional<base::Bytes> LoadLGameScript(const std::string& relPath);

    // ---- Localisation -------------------------------------------------------

    // A new empty I18nList, the language to the SDK, then the table
    // "i18n/i18n_" + language.
    void SetLanguage(const std::string& language);
    // The table at `path` (from I18nList, else its bundle) becomes the UI
    // string source.  A missing table or bundle throws std::runtime_error.
    void ChangeLanguage(const std::string& path);

    // ---- Asset loaders ------------------------------------------------------
    // Cache keys are the names exactly as the loaders were given them; the
    // getters GetPrefab and GetMaterial look up the lower-cased name, so
    // scripts pass lower-case paths.  A template, material or texture path P
    // lives in bundle GetBundleName(P) as GetAssetName(P); an atlas name A in
    // bundle A lower-cased (not hashed) as GetAssetName(A).  An asset missing
    // from its bundle is cached as null (and, like an asset destroyed since,
    // looked up again by the next load).  The stepped loaders do all their
    // work in their first step; an error there ends the routine and goes to
    // the console.


    // A template is cached and handed out as its root: a scene object
    // outside every scene, with its children and components, that
    // instantiation copies (engine.instantiate(*root)).  So LoadedPrefabs,
    // GetPrefab and LoadPrefabSync give scripts one object.

    // The cached asset under the lower-cased name, or null.
    engine::Object* GetPrefab(const std::string& prefabName);
    // Loads and caches the asset; returns it when it is a template's root,
    // else null.
    engine::SceneObject* LoadPrefabSync(const std::string& prefabName);
    engine::Routine LoadPrefab(std::string prefabName);
    // The template whose root is cached under the lower-cased name, or
    // null; host code that keeps making copies holds it, so that it stays
    // in use.
    std::shared_ptr<engine::SceneTemplate> GetPrefabTemplate(const std::string& prefabName);

    // The cached material under the lower-cased name (null when it was
    // missing from its bundle); a name never loaded throws std::out_of_range.
    engine::Material* GetMaterial(const std::string& materialName);
    engine::Material* LoadMaterialSync(const std::string& materialName);
    engine::Routine LoadMaterial(std::string materialName);

    // The atlas's sprite of that name, loading the atlas when needed; null
    // for an unknown sprite; a missing atlas throws std::runtime_error.
    engine::Sprite* GetSprite(const std::string& atlasName, const std::string& spriteName);
    // Logs "LoadedSpriteAtlas: " + name on every load.
    engine::SpriteAtlas* LoadSpriteAtlasSync(const std::string& atlasName);
    // Yields the atlas once, as an engine::Ref<engine::SpriteAtlas>, and
    // ends on its next step; ends at once when the atlas is cached.
    engine::Routine LoadSpriteAtlas(std::string atlasName);

    engine::Texture2D* LoadTextureSync(const std::string& relPath);
    // The texture GetAssetName(relPath) of `bundle`, uncached; a null bundle
    // throws std::invalid_argument.
    static engine::Texture2D* LoadTexture2DFromBundle(engine::AssetBundle* bundle, const std::string& relPath);

    // ---- Avatars --------------------------------------------------------------
    // An avatar key is id "_" time (further "_" pieces are ignored); its
    // picture is cached in memory under the whole key and on disk as
    // Head/<id>.jpg in the data directory (JPEG, quality 75, written whole
    // through a temporary file).  Ids must be plain file names: an empty id
    // or one with "/", "\", ".." or NUL throws std::invalid_argument from
    // the call itself, before any request.  A callback that fails is logged
    // with its traceback and ends only itself.

    using AvatarCallback = std::function<void(const std::string&, const std::string&, ui::Texture*)>;
    using HttpCallback = std::function<void(const std::string&, const std::string&)>;

    // The download routine, not started: a key in memory answers at once;
    // otherwise the local file serves unless `needRefresh` (or it is
    // missing or empty); only then is `url` asked for a GetHeadData answer,
    // whose picture is cached and written to the file.  The callback gets
    // (key, time, picture) once the key is cached, the time being the
    // server's lastChangeTime when the server answered; a failed download
    // calls nothing.  A key without "_" gives a routine that does nothing.
    engine::Routine DownloadImage(const std::string& avatar, bool needRefresh, const std::string& url,
                                  AvatarCallback callback);
    // The upload routine, not started: reads the data directory's
    // `fileName` as a picture, re-encodes it as JPEG and runs
    // NetworkManager::doPostHeadBit with it to its end.  A file that is no
    // picture ends the routine without a request or callback.  Needs the
    // network manager.  A userId or fileName that is no plain file name
    // throws here.
    engine::Routine UploadHead(const std::string& fileName, const std::string& url, const std::string& userId,
                               HttpCallback callback);

private:
    using BundleLoad = engine::AssetBundle* (ResMgr::*)(const std::string&);

    ResMgr() = default;

    engine::AssetBundle* loadBundle(const char* logLine, const std::string& relPath);
    void loadDepsSync(const std::string& relativeUrl);
    // The live bundle under `key` when `reuseCached` and there is one, else
    // `load`'s; throws when there is none.
    engine::AssetBundle* bundleFor(const std::string& key, BundleLoad load, bool reuseCached);
    engine::Object* loadPrefab(const std::string& prefabName, BundleLoad load, bool reuseCached);
    engine::Material* loadMaterial(const std::string& materialName, BundleLoad load);
    engine::SpriteAtlas* loadSpriteAtlas(const std::string& atlasName, BundleLoad load);

    static std::string lowerCase(std::string_view text);

    engine::Routine downloadImage(std::string avatar, std::string fileId, std::string time, bool needRefresh,
                                  std::string url, AvatarCallback callback);
    engine::Routine uploadHead(std::string fileName, std::string url, std::string userId, HttpCallback callback);
    // A map static that a script has set to nil cannot be read through.
    template <class M>
    static M& entries(const std::shared_ptr<M>& map, const char* name) {
        if (!map) throw std::logic_error(std::string("ResMgr.") + name + " is nil; assign a map to it");
        return *map;
    }
};

inline ResMgr& ResMgr::Current() {
    const std::shared_ptr<ResMgr>& instance = state().Instance;
    if (!instance) throw std::logic_error("ResMgr.Instance is nil; assign a ResMgr to it");
    return *instance;
}

}  // namespace KSFramework
