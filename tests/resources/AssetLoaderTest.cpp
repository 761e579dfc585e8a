// AssetLoaderTest — the asset loaders of ResMgr over real bundle files:
// templates, materials, sprite atlases and sprites, textures, their caches
// with the case rules, the stepped variants run by the engine, and the
// errors for missing bundles and assets.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "BundleTestFixture.h"
#include "engine/BundleTestFiles.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/TextAsset.h"
#include "resources/ResMgr.h"

using engine::AssetBundle;
using engine::BundleWriter;
using engine::RoutineHandle;
using KSFramework::ResMgr;
namespace fs = std::filesystem;

namespace {

class Host : public engine::Component {};

class AssetLoaders : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        // The manifest is empty but must be on disk before PreloadManifest reads it. The tests add
        // their bundles afterwards without listing them.
        writeManifest(inApp, {});
        ResMgr::PreloadManifest();
    }

    // Bundle "ui/hero": the template "hero" (a scene object "Hero" with a
    // child "Weapon") and the text "notes".
    void writeHeroBundle() {
        // The template is first built as a live object in the scene, since the writer takes its
        // content from an existing object.
        engine::SceneObject* hero = engine.createObject("Hero");
        hero->addComponent<engine::BoxCollider>();
        engine.createObject("Weapon", hero);
        BundleWriter writer;
        writer.addTemplate("hero", *hero);
        writer.addText("notes", "not a template");
        // The key is shared by assets of one folder: loads of "ui/notes" and "ui/villain" below
        // also end up in this bundle.
        writeBundle(inApp, bundleKey("ui/hero"), writer);
        // The source object has to go once the bundle is written, or the scene would hold a second
        // "Hero" beside anything the tests instantiate. Its child goes with it.
        engine.destroyImmediate(hero);
    }
    // Bundle "materials": the material "gold".
    void writeMaterialBundle() {
        engine::Material gold("gold");
        gold.renderQueue = 3000;
        BundleWriter writer;
        writer.addMaterial(gold);
        writeBundle(inApp, bundleKey("materials/gold.mat"), writer);
    }
    // Bundle "uiatlas/common" (keyed by the lower-cased atlas name): the
    // atlas "common" with sprites "left" and "right".
    void writeAtlasBundle() {
        BundleWriter writer;
        // The 8 x 4 picture is cut into two 4 x 4 halves, so the sprites differ only in their x
        // offset, 0 and 4.
        writer.addSpriteAtlas("common", bundle_test::png(8, 4),
                              {{"left", engine::Rect{0, 0, 4, 4}}, {"right", engine::Rect{4, 0, 4, 4}}});
        writeBundle(inApp, "uiatlas/common", writer);
    }
    // Starting a routine runs its first step at once. Tests can therefore check the result right
    // after this call, and need an engine step only where the routine yields.
    RoutineHandle run(engine::Routine routine) { return host->startRoutine(std::move(routine)); }

    // The engine is a member of the base fixture, so it is already built when this initializer
    // runs.
    Host* host = engine.createObject("loader")->addComponent<Host>();
};

// ---- Templates --------------------------------------------------------------

TEST_F(AssetLoaders, PrefabCacheKeepsTheGivenNameAndTheGetterLowerCases) {
    writeHeroBundle();
    engine::SceneObject* hero = res().LoadPrefabSync("ui/hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(res().GetPrefab("UI/Hero"), hero);

    // Loading stores under the name exactly as given, so the cache now has two keys for one
    // object.
    EXPECT_EQ(res().LoadPrefabSync("UI/Hero"), hero);  // the same asset under a second key
    EXPECT_EQ(ResMgr::state().LoadedPrefabs->count("UI/Hero"), 1u);
    // Only the lower-case key is removed; "UI/Hero" is still in the map. The getter misses it
    // because it lower-cases its argument before the lookup, so entries stored with capitals are
    // out of its reach.
    ResMgr::state().LoadedPrefabs->erase("ui/hero");
    EXPECT_EQ(res().GetPrefab("UI/Hero"), nullptr);  // looked up as "ui/hero"
    EXPECT_EQ(res().GetPrefab("ui/never"), nullptr);
}

TEST_F(AssetLoaders, TheCacheHoldsTheRootTheLoaderHandsOutAndItLeadsToItsTemplate) {
    writeHeroBundle();
    engine::SceneObject* hero = res().LoadPrefabSync("ui/hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(ResMgr::state().LoadedPrefabs->at("ui/hero").get(), hero);
    ASSERT_NE(res().GetPrefabTemplate("ui/hero"), nullptr);

    // A root stored under another name, as a script may, leads to the same template.
    ResMgr::state().LoadedPrefabs->insert_or_assign("ui/alias", engine::Ref<engine::Object>(hero));
    // The template is found from the cached object and not from the key, which is why an alias
    // works without any bundle of that name.
    EXPECT_EQ(res().GetPrefabTemplate("ui/alias"), res().GetPrefabTemplate("ui/hero"));
    // Assets that are no template root have none.
    res().LoadPrefabSync("ui/notes");
    EXPECT_EQ(res().GetPrefabTemplate("ui/notes"), nullptr);
    // The child belongs to the template but is not its root, and only a root leads to a template.
    ResMgr::state().LoadedPrefabs->insert_or_assign("ui/child", engine::Ref<engine::Object>(hero->find("Weapon")));
    EXPECT_EQ(res().GetPrefabTemplate("ui/child"), nullptr);
}

TEST_F(AssetLoaders, TemplateIsASceneObjectOutsideTheSceneThatInstantiates) {
    writeHeroBundle();
    engine::SceneObject* hero = res().LoadPrefabSync("ui/hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_NE(hero->find("Weapon"), nullptr);  // its children and components are readable as they are
    EXPECT_NE(hero->getComponent<engine::BoxCollider>(), nullptr);
    // Loading must not place the template in the scene; only instantiate, below, makes an object
    // that is a separate copy.
    for (engine::SceneObject* root : engine.roots()) EXPECT_NE(root, hero) << "the template is in no scene";
    EXPECT_EQ(res().GetPrefabTemplate("ui/hero")->root(), hero);

    engine::SceneObject* made = engine.instantiate(*hero);
    EXPECT_NE(made, hero);
    EXPECT_EQ(made->name(), "Hero");
    EXPECT_NE(made->find("Weapon"), nullptr);
}

TEST_F(AssetLoaders, SecondPrefabLoadTouchesNoBundle) {
    writeHeroBundle();
    engine::SceneObject* hero = res().LoadPrefabSync("ui/hero");
    // With the open bundles forgotten and their files deleted, nothing but the prefab cache can
    // still answer the second load.
    ResMgr::state().LoadedBundles->clear();
    fs::remove_all(inApp.path() / "Bundles");
    EXPECT_EQ(res().LoadPrefabSync("ui/hero"), hero);
}

TEST_F(AssetLoaders, PrefabThatIsNoTemplateOrMissingIsNullButCached) {
    writeHeroBundle();
    // The loader caches whatever asset it found and only then narrows it to a scene object. The
    // caller gets null for a text, while GetPrefab still returns the text asset.
    EXPECT_EQ(res().LoadPrefabSync("ui/notes"), nullptr);
    ASSERT_NE(res().GetPrefab("ui/notes"), nullptr);
    EXPECT_NE(dynamic_cast<engine::TextAsset*>(res().GetPrefab("ui/notes")), nullptr);

    EXPECT_EQ(res().LoadPrefabSync("ui/villain"), nullptr);
    // A name absent from an existing bundle leaves an entry that holds null. An entry in the map
    // is thus no proof that an asset was loaded; the getter's result has to be checked.
    EXPECT_EQ(ResMgr::state().LoadedPrefabs->count("ui/villain"), 1u);
    EXPECT_EQ(res().GetPrefab("ui/villain"), nullptr);
}

TEST_F(AssetLoaders, StaleEntriesAreLoadedAfresh) {
    writeHeroBundle();
    // The result is dropped on purpose. The cache's own reference does not keep the template
    // alive, so the sweep may destroy it and leave an entry that reads as null.
    res().LoadPrefabSync("ui/hero");
    // Nobody holds the template: the engine's sweep destroys it.
    EXPECT_GE(engine::BundleRegistry::unloadUnusedAssets(), 1u);
    EXPECT_EQ(res().GetPrefab("ui/hero"), nullptr);
    // A dead entry must count as a miss. If the loader trusted the mere presence of the key, it
    // would return null here.
    EXPECT_NE(res().LoadPrefabSync("ui/hero"), nullptr);

    // The bundle unloaded with its objects behind the cache's back.
    ResMgr::state().LoadedBundles->at(bundleKey("ui/hero"))->unload(true);
    EXPECT_NE(res().LoadPrefabSync("ui/hero"), nullptr);
}

TEST_F(AssetLoaders, BundleThatCannotBeOpenedMakesTheLoadersFail) {
    // The files exist but hold no bundle, so finding them succeeds and opening them fails. This is
    // a different path from the missing file in the next test.
    writeFile(inApp, "Bundles/Android/" + bundleKey("ui/hero"), bytes("corrupt"));
    writeFile(inApp, "Bundles/Android/uiatlas/common", bytes("corrupt"));
    try {
        res().LoadPrefabSync("ui/hero");
        FAIL() << "no error for a bundle that cannot be opened";
    } catch (const std::runtime_error& e) {
        // The message is checked because the type alone says too little: filesystem_error, thrown
        // for a missing file, is also a runtime_error.
        EXPECT_NE(std::string(e.what()).find("is null"), std::string::npos) << e.what();
    }
    EXPECT_THROW(res().LoadMaterialSync("ui/gold"), std::runtime_error);
    EXPECT_THROW(res().LoadTextureSync("ui/icon.png"), std::runtime_error);
    EXPECT_THROW(res().LoadSpriteAtlasSync("UIAtlas/Common"), std::runtime_error);
    // A failed open must leave no null entry behind, unlike an asset that is missing from a bundle
    // that opened.
    EXPECT_TRUE(ResMgr::state().LoadedPrefabs->empty());
    EXPECT_TRUE(ResMgr::state().LoadedSprites->empty());
}

TEST_F(AssetLoaders, MissingBundleFileReachesTheCallerAndCachesNothing) {
    EXPECT_THROW(res().LoadPrefabSync("ui/hero"), fs::filesystem_error);
    EXPECT_THROW(res().LoadTextureSync("ui/icon.png"), fs::filesystem_error);
    EXPECT_TRUE(ResMgr::state().LoadedPrefabs->empty());
    EXPECT_TRUE(ResMgr::state().LoadedTexture2D->empty());
    // Not even the bundle map keeps a trace of the attempt, so a later call starts from nothing
    // and isn't answered from a remembered failure.
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());
}

TEST_F(AssetLoaders, LoadPrefabRoutineLoadsInItsFirstStep) {
    writeHeroBundle();
    // The whole load happens inside startRoutine: the routine ends without yielding, so no engine
    // step is needed and its current value stays empty.
    const RoutineHandle routine = run(res().LoadPrefab("ui/hero"));
    EXPECT_TRUE(routine.finished());
    EXPECT_FALSE(routine.current().has_value());
    EXPECT_NE(res().GetPrefabTemplate("ui/hero"), nullptr);
    EXPECT_EQ(console.count("LoadBundle: " + bundleKey("ui/hero")), 1u);

    // An exception inside a routine does not reach whoever started it. The engine writes it to the
    // console and ends the routine, so finished() alone does not mean that the load worked.
    const RoutineHandle failing = run(res().LoadPrefab("ui/none/x"));
    EXPECT_TRUE(failing.finished());
    EXPECT_EQ(console.count("game file in neither the document nor the in-app directory"), 1u);  // on the console
}

// ---- Materials --------------------------------------------------------------

TEST_F(AssetLoaders, MaterialsLoadOnceAndTheGetterLowerCases) {
    writeMaterialBundle();
    engine::Material* gold = res().LoadMaterialSync("materials/gold.mat");
    ASSERT_NE(gold, nullptr);
    // The render queue was set before writing, so it shows that the material's settings survive
    // the trip through the bundle.
    EXPECT_EQ(gold->renderQueue, 3000);
    EXPECT_EQ(res().LoadMaterialSync("materials/gold.mat"), gold);
    EXPECT_EQ(res().GetMaterial("Materials/Gold.mat"), gold);

    EXPECT_EQ(res().LoadMaterialSync("materials/silver.mat"), nullptr);
    // The failed load above stored a null entry, so the getter returns null. For a name that was
    // never loaded it throws instead, as the next test shows.
    EXPECT_EQ(res().GetMaterial("materials/silver.mat"), nullptr);  // cached as missing
}

TEST_F(AssetLoaders, GetMaterialOfANameNeverLoadedIsKeyNotFound) {
    writeMaterialBundle();
    // The entry is stored under the capitals given here, while GetMaterial searches for
    // "materials/gold.mat". Even the identical spelling therefore throws, where GetPrefab would
    // return null.
    res().LoadMaterialSync("Materials/Gold.mat");
    EXPECT_THROW(res().GetMaterial("materials/copper.mat"), std::out_of_range);
    EXPECT_THROW(res().GetMaterial("Materials/Gold.mat"), std::out_of_range);  // cached under capitals
}

TEST_F(AssetLoaders, LoadMaterialRoutineAlwaysGoesThroughTheBundleLoader) {
    writeMaterialBundle();
    EXPECT_TRUE(run(res().LoadMaterial("materials/gold.mat")).finished());
    EXPECT_NE(res().GetMaterial("materials/gold.mat"), nullptr);
    // One log line covers both calls above: the routine opens the bundle, and GetMaterial only
    // reads the cache.
    EXPECT_EQ(console.count("LoadBundle: " + bundleKey("materials/gold.mat")), 1u);
}

// ---- Sprite atlases and sprites -----------------------------------------------

TEST_F(AssetLoaders, GetSpriteLoadsTheAtlasOnce) {
    writeAtlasBundle();
    engine::Sprite* left = res().GetSprite("UIAtlas/Common", "left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->rect(), (engine::Rect{0, 0, 4, 4}));
    EXPECT_EQ(console.count("LoadedSpriteAtlas: UIAtlas/Common"), 1u);

    engine::Sprite* right = res().GetSprite("UIAtlas/Common", "right");
    ASSERT_NE(right, nullptr);
    // Sprites are regions of the atlas and share its one texture, so a second sprite costs no
    // second picture.
    EXPECT_EQ(right->texture(), left->texture());
    EXPECT_EQ(res().GetSprite("UIAtlas/Common", "middle"), nullptr);
    // Counting by the bare prefix would catch a load of any atlas. It stays at 1 after three
    // calls, including the one for a sprite the atlas lacks.
    EXPECT_EQ(console.count("LoadedSpriteAtlas: "), 1u);
    // The bundle is filed under the lower-cased atlas name, although the log line keeps the
    // caller's spelling.
    EXPECT_EQ(ResMgr::state().LoadedBundles->count("uiatlas/common"), 1u);
}

TEST_F(AssetLoaders, GetSpriteOfAMissingAtlasIsAnError) {
    // The bundle opens and even has an asset of the right name, but of the wrong type, so the
    // search for an atlas comes back empty.
    writeBundle(inApp, "uiatlas/rare", texts({{"rare", "a text, not an atlas"}}));
    try {
        res().GetSprite("uiatlas/Rare", "x");
        FAIL() << "no error for a missing atlas";
    } catch (const std::runtime_error& e) {
        // The error quotes the name with the caller's capital R, not the lower-cased bundle key.
        EXPECT_NE(std::string(e.what()).find("sprite atlas \"uiatlas/Rare\" is null"), std::string::npos)
            << e.what();
    }
}

TEST_F(AssetLoaders, LoadSpriteAtlasRoutineYieldsTheAtlasOnce) {
    writeAtlasBundle();
    const RoutineHandle routine = run(res().LoadSpriteAtlas("uiatlas/common"));
    EXPECT_FALSE(routine.finished());
    // The pointer form of any_cast gives null when the yielded type differs, so a change of type
    // fails the assertion below instead of throwing.
    const auto* yielded = std::any_cast<engine::Ref<engine::SpriteAtlas>>(&routine.current());
    ASSERT_NE(yielded, nullptr);
    // At the moment of the yield the atlas is already in the cache, so the direct load returns the
    // same object and logs nothing further.
    EXPECT_EQ(yielded->get(), res().LoadSpriteAtlasSync("uiatlas/common"));
    EXPECT_EQ(yielded->get()->spriteCount(), 2u);
    engine.step(1.0 / 30);
    EXPECT_TRUE(routine.finished());

    // A cached atlas is not yielded: the routine ends in its first step with an empty value. A
    // caller that reads current() must fetch the atlas another way in this case.
    const RoutineHandle cached = run(res().LoadSpriteAtlas("uiatlas/common"));
    EXPECT_TRUE(cached.finished());
    EXPECT_FALSE(cached.current().has_value());
    EXPECT_EQ(console.count("LoadedSpriteAtlas: "), 1u);
}

// ---- Textures ---------------------------------------------------------------

TEST_F(AssetLoaders, TexturesFromTheCacheOrStraightFromABundle) {
    BundleWriter writer;
    // The asset is stored as plain "icon"; the loader reaches it through "ui/icons/icon.png" by
    // dropping the folder and the extension.
    writer.addTexture("icon", bundle_test::png(3, 2));
    writeBundle(inApp, bundleKey("ui/icons/icon.png"), writer);

    engine::Texture2D* icon = res().LoadTextureSync("ui/icons/icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 3);
    EXPECT_EQ(res().LoadTextureSync("ui/icons/icon.png"), icon);
    EXPECT_EQ(res().LoadTextureSync("ui/icons/none.png"), nullptr);

    AssetBundle* bundle = ResMgr::state().LoadedBundles->at(bundleKey("ui/icons/icon.png")).get();
    // Only the file name part counts inside a bundle, and case is ignored: "elsewhere/Icon.png"
    // finds "icon". This call bypasses the texture cache, so no entry appears under the new name.
    EXPECT_EQ(ResMgr::LoadTexture2DFromBundle(bundle, "elsewhere/Icon.png"), icon);
    EXPECT_EQ(ResMgr::state().LoadedTexture2D->count("elsewhere/Icon.png"), 0u);
    EXPECT_THROW(ResMgr::LoadTexture2DFromBundle(nullptr, "ui/icons/icon.png"), std::invalid_argument);
}

}  // namespace
