// BundleCacheTest — the bundle cache of ResMgr over real bundle files: the
// manifest, loads with dependencies, stale and failed entries, the
// script-managed cache and the disposal that a finished hot update runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BundleTestFixture.h"
#include "base/World.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/TextAsset.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"

using engine::AssetBundle;
using engine::BundleRegistry;
using KSFramework::KResourceModule;
using KSFramework::ResMgr;
namespace fs = std::filesystem;

namespace {

// Runs ResMgr against bundle files in temporary folders and checks what its static state holds
// afterwards. Most tests keep one order: write the manifest and bundles, call PreloadManifest,
// load by key or asset path, then look at the returned pointer, LoadedBundles, the engine's
// BundleRegistry and the captured console lines. Deleting or rewriting a file between two loads is
// how a test tells a cache hit from a fresh read. The script-managed map, dynaLoadedBundles, is
// filled with bundles made in memory, which need neither files nor a manifest.
class BundleCache : public BundleFixture {
protected:
    // The base call is qualified because this overload hides the base fixture's text, which takes
    // bytes.
    std::string text(const std::string& assetPath) { return ResourceFixture::text(res().LoadBytesFromBundle(assetPath)); }
    static std::string assetText(AssetBundle* bundle, const std::string& name) {
        const auto asset = bundle->loadAsset<engine::TextAsset>(name);
        return asset ? std::string(asset->text()) : "<none>";
    }
    // Looks into the map without loading anything. Null covers two cases, no entry and an entry
    // that holds null, so tests that must tell them apart use count on the map.
    static AssetBundle* cachedBundle(const std::string& key) {
        const auto found = ResMgr::state().LoadedBundles->find(key);
        return found == ResMgr::state().LoadedBundles->end() ? nullptr : found->second.get();
    }
};

// ---- Manifest -------------------------------------------------------------------

TEST_F(BundleCache, PreloadManifestLoadsOnceAndAnswersDependencies) {
    writeManifest(inApp, {{"a", {"b"}}});
    writeBundle(inApp, "a", texts({{"x", "from a"}}));
    writeBundle(inApp, "b", texts({{"y", "from b"}}));

    ResMgr::PreloadManifest();
    EXPECT_EQ(console.count("preloadManifest: jar:file://"), 1u);
    // With the file gone, a second read would throw filesystem_error, so the next call passes only
    // if it does not touch the file.
    fs::remove(inApp.path() / "Bundles/Android/Android");
    ResMgr::PreloadManifest();  // loaded already: the file is not read again

    ASSERT_NE(res().LoadBundleSync("a"), nullptr);
    // Nobody asked for b by name; it is here because the manifest still lists it as a dependency
    // of a.
    EXPECT_NE(cachedBundle("b"), nullptr);
}

TEST_F(BundleCache, ManifestThatCannotBeLoadedIsAnError) {
    // No manifest file exists yet, so this failure comes from the file system; the next one comes
    // from the content.
    EXPECT_THROW(ResMgr::PreloadManifest(), fs::filesystem_error);
    writeFile(inApp, "Bundles/Android/Android", bytes("not a bundle"));
    EXPECT_THROW(ResMgr::PreloadManifest(), std::runtime_error);
    // "not a bundle" is 12 bytes long. One message after two failures also shows that the missing
    // file never got as far as opening a bundle.
    EXPECT_EQ(console.count("Cannot create an asset bundle from 12 bytes"), 1u);
}

TEST_F(BundleCache, DependenciesBeforeTheManifestFailAfterTheBundleIsCached) {
    writeBundle(inApp, "a", texts({{"x", "from a"}}));
    try {
        res().LoadBundleSync("a");
        FAIL() << "no error without a manifest";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no bundle manifest"), std::string::npos) << e.what();
    }
    // The entry is made before the dependencies are looked up, so it survives the exception. The
    // cyclic test below depends on the same order.
    EXPECT_NE(cachedBundle("a"), nullptr);
}

// ---- Loads --------------------------------------------------------------------

TEST_F(BundleCache, LoadsOnceAndServesFromTheCache) {
    // An empty manifest is enough for bundles without dependencies, but it has to be loaded, or
    // the dependency lookup throws.
    writeManifest(inApp, {});
    writeBundle(inApp, "a", texts({{"x", "from a"}}));
    ResMgr::PreloadManifest();

    AssetBundle* first = res().LoadBundleSync("a");
    ASSERT_NE(first, nullptr);
    // From here on only the cache can supply the bundle.
    fs::remove(inApp.path() / "Bundles/Android/a");
    EXPECT_EQ(res().LoadBundle("a"), first);
    EXPECT_EQ(console.count("LoadBundleSync: a"), 1u);
    // "LoadBundle: a" is not contained in "LoadBundleSync: a", so the two counts do not overlap.
    EXPECT_EQ(console.count("LoadBundle: a"), 1u);
}

TEST_F(BundleCache, CyclicDependenciesLoadEachBundleOnce) {
    // The cycles are a-b-a and a-b-c-a. Since a is in the map before its dependencies are loaded,
    // coming back to it finds an entry and the walk ends.
    writeManifest(inApp, {{"a", {"b"}}, {"b", {"c", "a"}}, {"c", {"a"}}});
    for (const char* key : {"a", "b", "c"}) writeBundle(inApp, key, texts({{"x", key}}));
    ResMgr::PreloadManifest();

    AssetBundle* a = res().LoadBundleSync("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(BundleRegistry::loadedBundles().size(), 4u);  // the manifest bundle, a, b and c
    // The manifest bundle is open in the registry but has no entry in this map, hence three here
    // against four there.
    EXPECT_EQ(ResMgr::state().LoadedBundles->size(), 3u);
    AssetBundle* b = cachedBundle("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(res().LoadBundleSync("b"), b);
    // Opening b a second time would make this five.
    EXPECT_EQ(BundleRegistry::loadedBundles().size(), 4u);
}

TEST_F(BundleCache, BundleUnloadedBehindTheCacheIsLoadedAgain) {
    writeManifest(inApp, {});
    writeBundle(inApp, "a", texts({{"x", "first"}}));
    ResMgr::PreloadManifest();
    // The bundle is destroyed while its map entry stays, so the next load has to notice that the
    // entry is dead. The rewritten file then shows that the data was read afresh.
    res().LoadBundleSync("a")->unload(true);
    writeBundle(inApp, "a", texts({{"x", "second"}}));

    AssetBundle* again = res().LoadBundleSync("a");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cachedBundle("a"), again);
    EXPECT_EQ(assetText(again, "x"), "second");
}

TEST_F(BundleCache, EscapedBundleFilesAreStrippedBeforeOpening) {
    writeManifest(inApp, {});
    const engine::BundleWriter writer = texts({{"greeting", "hello"}});
    writeBundle(inApp, bundleKey("i18n/greeting"), writer, true);
    // Guards the test itself: if escaping left these bytes unchanged, the load would succeed
    // without anything being stripped.
    ASSERT_NE(KSFramework::Util::Escape(writer.build()), writer.build());
    ResMgr::PreloadManifest();
    EXPECT_EQ(text("i18n/greeting"), "hello");
}

TEST_F(BundleCache, MissingBundleFileIsAnErrorAndCachesNothing) {
    writeManifest(inApp, {});
    ResMgr::PreloadManifest();
    EXPECT_THROW(res().LoadBundleSync("none"), fs::filesystem_error);
    // A missing file throws before an entry is made, unlike unreadable data, which leaves a null
    // entry.
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());
}

TEST_F(BundleCache, ManifestNamingAMissingBundleFailsOnTheDependency) {
    writeManifest(inApp, {{"a", {"gone"}}});
    writeBundle(inApp, "a", texts({{"x", "from a"}}));
    ResMgr::PreloadManifest();
    try {
        res().LoadBundleSync("a");
        FAIL() << "no error for a missing dependency";
    } catch (const fs::filesystem_error& e) {
        // A file found in neither directory has no full path, so the error carries the relative
        // one.
        EXPECT_EQ(e.path1(), "Bundles/Android/gone");
    }
    EXPECT_NE(cachedBundle("a"), nullptr);
    // The failed dependency leaves no entry at all, while a, cached before the lookup, keeps its
    // own.
    EXPECT_EQ(ResMgr::state().LoadedBundles->count("gone"), 0u);
}

TEST_F(BundleCache, DataThatCannotBeOpenedIsCachedAsAbsentAndRetried) {
    writeManifest(inApp, {});
    ResMgr::PreloadManifest();
    const std::string key = bundleKey("ui/panel/title");
    const base::Bytes good = texts({{"title", "Welcome"}}).build();
    base::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    base::Bytes corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0xff;

    // Covers a file cut in half, one with the middle byte inverted and an empty one. All use the
    // same key, so the later rounds also meet the null entry left by the round before.
    for (const base::Bytes& bad : {truncated, corrupt, bytes("")}) {
        console.clear();
        writeFile(inApp, "Bundles/Android/" + key, bad);
        EXPECT_EQ(res().LoadBundleSync(key), nullptr);
        // The console was just cleared, so this message proves that the null entry was not taken
        // as a cache hit.
        EXPECT_EQ(console.count("Cannot create an asset bundle"), 1u);
        ASSERT_EQ(ResMgr::state().LoadedBundles->count(key), 1u);
        // Where LoadBundleSync returns null for bad data, reading an asset through it throws.
        EXPECT_THROW(res().LoadBytesFromBundle("ui/panel/title"), std::runtime_error);
    }
    // Good data under the same key is picked up without any disposal.
    writeFile(inApp, "Bundles/Android/" + key, good);
    EXPECT_EQ(text("ui/panel/title"), "Welcome");
}

TEST_F(BundleCache, LoadBytesFromBundleOfAMissingAssetIsAnError) {
    writeManifest(inApp, {});
    writeBundle(inApp, bundleKey("data/a"), texts({{"a", "alpha"}}));
    ResMgr::PreloadManifest();
    // The path is lowercased and loses its extension: directory "data" gives the key written
    // above, file name "a" the asset.
    EXPECT_EQ(text("Data/A.txt"), "alpha");
    try {
        // "data/b" shares its directory with "data/a", so the bundle opens and just the asset is
        // missing. The error quotes the asset name, not the path.
        res().LoadBytesFromBundle("data/b");
        FAIL() << "no error for a missing asset";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no text asset \"b\""), std::string::npos) << e.what();
    }
}

// ---- Script-managed cache -----------------------------------------------------

TEST_F(BundleCache, ScriptCacheKeepsTheFirstLiveBundle) {
    AssetBundle* first = AssetBundle::createFromMemory(texts({{"x", "1"}}).build());
    AssetBundle* second = AssetBundle::createFromMemory(texts({{"x", "2"}}).build());
    res().SetCacheBundles("http://cdn/a", first);
    // Ignored, because the entry for this key is still live.
    res().SetCacheBundles("http://cdn/a", second);
    EXPECT_EQ(res().GetCacheBundle("http://cdn/a"), first);
    EXPECT_EQ(res().GetCacheBundle("http://cdn/none"), nullptr);

    first->unload(false);  // gone behind the cache: the entry counts as absent
    EXPECT_EQ(res().GetCacheBundle("http://cdn/a"), nullptr);
    // The same call that was ignored above now takes effect, since the entry's bundle is gone.
    res().SetCacheBundles("http://cdn/a", second);
    EXPECT_EQ(res().GetCacheBundle("http://cdn/a"), second);
}

TEST_F(BundleCache, UnLoadCacheBundlesUnloadsWithObjects) {
    AssetBundle* bundle = AssetBundle::createFromMemory(texts({{"x", "1"}}).build());
    // This reference compares equal to null once its object is destroyed, which is how the check
    // below sees that the unload took the asset along.
    const engine::Ref<engine::TextAsset> asset(bundle->loadAsset<engine::TextAsset>("x"));
    res().SetCacheBundles("a", bundle);

    // An unknown key changes nothing and raises no error.
    res().UnLoadCacheBundles("unknown");
    EXPECT_EQ(ResMgr::state().dynaLoadedBundles->size(), 1u);
    res().UnLoadCacheBundles("a");
    EXPECT_TRUE(ResMgr::state().dynaLoadedBundles->empty());
    EXPECT_EQ(asset, nullptr);
    EXPECT_TRUE(BundleRegistry::loadedBundles().empty());
}

TEST_F(BundleCache, MapSetToNilByAScriptIsAClearError) {
    ResMgr::state().LoadedBundles = nullptr;
    // No files are written, yet a missing file would throw filesystem_error, which is no
    // logic_error. The null map must therefore be noticed first.
    EXPECT_THROW(res().LoadBundleSync("a"), std::logic_error);
}

// ---- Disposal -------------------------------------------------------------------

// In-app game "1.0.0"; a hot update then downloads "1.0.1" with other bundles.
TEST_F(BundleCache, DisposeAllThenPreloadManifestReadsTheNewlyChosenDirectory) {
    inApp.write("stage", "dev");
    inApp.write("version.txt", "1.0.0");
    const std::string key = bundleKey("i18n/i18n_en");
    writeManifest(inApp, {{key, {}}});
    writeBundle(inApp, key, texts({{"i18n_en", "in-app"}}));

    ResMgr::SetFileSearchStrategy();
    ASSERT_FALSE(KResourceModule::state().UseDocFiles);
    ResMgr::PreloadManifest();
    EXPECT_EQ(text("i18n/i18n_en"), "in-app");
    // Held across the disposal to see what becomes of an object already handed out.
    const std::shared_ptr<engine::TextAsset> before =
        cachedBundle(key)->loadAsset<engine::TextAsset>("i18n_en");

    doc.write("stage", "dev");
    doc.write("version.txt", "1.0.1");
    writeManifest(doc, {{key, {}}});
    writeBundle(doc, key, texts({{"i18n_en", "downloaded"}}));
    EXPECT_EQ(text("i18n/i18n_en"), "in-app");  // cached until disposal

    // 1.0.1 beats 1.0.0 in the same stage, so the flag turns on. The flag alone does not refresh
    // cached bundles; that takes the disposal and a new PreloadManifest, in this order.
    ResMgr::SetFileSearchStrategy();
    ASSERT_TRUE(KResourceModule::state().UseDocFiles);
    ResMgr::DisposeAll();
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());
    // The manifest bundle is closed as well, which is what makes the next PreloadManifest read a
    // file again.
    EXPECT_TRUE(BundleRegistry::loadedBundles().empty());
    EXPECT_FALSE(before->destroyed());  // handed-out objects stay usable
    EXPECT_EQ(before->text(), "in-app");

    console.clear();
    ResMgr::PreloadManifest();
    EXPECT_EQ(console.count("preloadManifest: " + docPath("Bundles/Android/Android")), 1u);
    EXPECT_EQ(text("i18n/i18n_en"), "downloaded");
    EXPECT_EQ(console.count("fullPath: " + docPath("Bundles/Android/" + key)), 1u);
}

TEST_F(BundleCache, TheCachesAndTheManifestOutliveAScriptRestart) {
    writeManifest(inApp, {{"a", {"b"}}});
    writeBundle(inApp, "a", texts({{"x", "a"}}));
    writeBundle(inApp, "b", texts({{"x", "b"}}));
    ResMgr::PreloadManifest();
    AssetBundle* a = res().LoadBundleSync("a");

    base::World::current().endGeneration();
    EXPECT_EQ(cachedBundle("a"), a);
    EXPECT_NE(cachedBundle("b"), nullptr);
    console.clear();
    ResMgr::PreloadManifest();
    // While its bundle is open, PreloadManifest returns without logging or reading.
    EXPECT_EQ(console.count("preloadManifest"), 0u) << "the manifest bundle is still loaded";
}

TEST_F(BundleCache, DisposeAllReplacesEveryMapAndKeepsTheManifest) {
    writeManifest(inApp, {{"a", {"b"}}});
    writeBundle(inApp, "a", texts({{"x", "a"}}));
    writeBundle(inApp, "b", texts({{"x", "b"}}));
    ResMgr::PreloadManifest();
    // Holding the old maps keeps their addresses from being reused, so the inequalities below
    // really mean new maps.
    const auto prefabs = ResMgr::state().LoadedPrefabs;
    const auto bundles = ResMgr::state().LoadedBundles;
    res().LoadBundleSync("a");

    ResMgr::DisposeAll();
    EXPECT_NE(ResMgr::state().LoadedPrefabs, prefabs);
    EXPECT_NE(ResMgr::state().LoadedBundles, bundles);
    EXPECT_EQ(bundles->size(), 2u);  // a script holding the old map still sees it
    // The old manifest still answers until PreloadManifest replaces it.
    ASSERT_NE(res().LoadBundleSync("a"), nullptr);
    // b is found through the dependency list read before the disposal, as PreloadManifest was not
    // called again.
    EXPECT_NE(cachedBundle("b"), nullptr);
}

}  // namespace
