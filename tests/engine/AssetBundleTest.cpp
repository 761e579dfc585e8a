// Bundles: every asset kind through write -> createFromMemory -> load, loads
// by name and kind, and the ways a bundle and its objects end.
#include "BundleTestFiles.h"

#include "base/Console.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/VideoClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using bundle_test::BundleTest;
using bundle_test::bytesOf;
using engine::AssetBundle;
using engine::AssetBundleManifest;
using engine::AssetKind;
using engine::AudioClip;
using engine::BundleRegistry;
using engine::BundleWriter;
using base::Bytes;
using base::ConsoleCapture;
using engine::Material;
using engine::Ref;
using engine::Shader;
using engine::SpriteAtlas;
using engine::SpriteRegion;
using engine::TextAsset;
using engine::Texture2D;
using engine::UIPackageAsset;
using engine::VideoClip;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Copies the whole range, so zero bytes inside the data don't end the string early.
std::string textOf(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// One asset of every kind.
Bytes everyKind() {
    // The order of these calls is the order in which getAllAssetNames lists the assets, and
    // EveryKindRoundTrips compares it exactly.
    BundleWriter writer;
    // The text starts with a UTF-8 byte order mark, which text() leaves out and bytes() keeps.
    writer.addText("script", std::string_view("\xEF\xBB\xBFprint('hi')"));
    writer.addTexture("logo", bundle_test::png(4, 3));
    writer.addTexture("photo", bundle_test::jpeg(8, 8));
    // Two 4 by 4 sprites side by side fill the 8 by 4 image; a rectangle is given as x, y, width
    // and height.
    writer.addSpriteAtlas("icons", bundle_test::png(8, 4), {{"left", {0, 0, 4, 4}}, {"right", {4, 0, 4, 4}}});
    writer.addAudioClip("beep", bundle_test::wav(8000, 2, 400));
    // The length comes from the caller and the content is not examined, so these bytes pass
    // although they are no video.
    writer.addVideoClip("intro", 12.5, bytesOf("not really a video"));
    writer.addUIPackage("main_fui", "Main", bytesOf("package description"));
    Material glow("glow");
    glow.shader = Shader::include("Particles/Additive");
    glow.renderQueue = 3100;
    writer.addMaterial(glow);
    AssetBundleManifest manifest;
    manifest.addBundle("ui/login", {"ui/common"});
    writer.addManifest(manifest);
    return writer.build();
}

// Loads each asset of everyKind by its own type and compares it with what was written, which
// covers both the writer's encoding and the bundle's decoding of that kind.
TEST_F(BundleTest, EveryKindRoundTrips) {
    AssetBundle* bundle = AssetBundle::createFromMemory(everyKind());
    ASSERT_NE(bundle, nullptr);
    EXPECT_THAT(bundle->getAllAssetNames(), ElementsAre("script", "logo", "photo", "icons", "beep", "intro", "main_fui",
                                                        "glow", "AssetBundleManifest"));

    auto script = bundle->loadAsset<TextAsset>("script");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->name(), "script");
    EXPECT_EQ(script->text(), "print('hi')");
    EXPECT_EQ(textOf(script->bytes()), "\xEF\xBB\xBFprint('hi')");

    auto logo = bundle->loadAsset<Texture2D>("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 4);
    EXPECT_EQ(logo->height(), 3);
    // PNG is lossless, so the pixels must match byte for byte; the JPEG below gets a tolerance
    // instead.
    EXPECT_EQ(Bytes(logo->pixels().begin(), logo->pixels().end()), bundle_test::gradient(4, 3));

    auto photo = bundle->loadAsset<Texture2D>("photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), 8);
    EXPECT_EQ(photo->height(), 8);
    EXPECT_NEAR(photo->pixels()[2], 200, 12);  // blue of the first pixel, after JPEG

    auto icons = bundle->loadAsset<SpriteAtlas>("icons");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->texture()->width(), 8);
    ASSERT_EQ(icons->spriteCount(), 2u);
    auto right = icons->getSprite("right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->rect(), (engine::Rect{4, 0, 4, 4}));
    // A sprite shares the atlas's texture object rather than holding a cut-out copy of it.
    EXPECT_EQ(right->texture(), icons->texture());
    EXPECT_EQ(right->atlasName(), "icons");
    EXPECT_EQ(icons->getSprite("middle"), nullptr);

    auto beep = bundle->loadAsset<AudioClip>("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->frequency(), 8000);
    EXPECT_EQ(beep->channels(), 2);
    // samples() counts frames, not single values: 400 frames of two channels are 800 values in
    // data(), and 400 / 8000 gives the length of 0.05 s.
    EXPECT_EQ(beep->samples(), 400u);
    EXPECT_DOUBLE_EQ(beep->length(), 0.05);
    const auto expected = bundle_test::tone(8000, 2, 400);
    // Stops here on a wrong size, since the loop indexes data() by the expected count.
    ASSERT_EQ(beep->data().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(beep->data()[i], expected[i], 1e-4) << i;

    auto intro = bundle->loadAsset<VideoClip>("intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_DOUBLE_EQ(intro->length(), 12.5);
    EXPECT_EQ(textOf(intro->bytes()), "not really a video");

    auto package = bundle->loadAsset<UIPackageAsset>("main_fui");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->packageName(), "Main");
    EXPECT_EQ(textOf(package->bytes()), "package description");

    auto glow = bundle->loadAsset<Material>("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->renderQueue, 3100);
    // Compares pointers: the loaded material must refer to the shared shader that find returns,
    // not to a second one of the same name.
    EXPECT_EQ(glow->shader.get(), Shader::find("Particles/Additive"));

    auto manifest = bundle->loadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_THAT(manifest->getAllDependencies("ui/login"), ElementsAre("ui/common"));
}

// Having no shader is a valid state that must survive the trip as null, and the untouched render
// queue comes back as GeometryQueue.
TEST_F(BundleTest, MaterialWithoutShaderKeepsNone) {
    BundleWriter writer;
    writer.addMaterial(Material("plain"));
    auto material = AssetBundle::createFromMemory(writer.build())->loadAsset<Material>("plain");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader.get(), nullptr);
    EXPECT_EQ(material->renderQueue, Material::GeometryQueue);
}

TEST_F(BundleTest, LoadsByNameAndKind) {
    AssetBundle* bundle = AssetBundle::createFromMemory(everyKind());
    ASSERT_NE(bundle, nullptr);
    // Capturing starts after the bundle is open, so the messages checked below can come from the
    // lookups alone.
    ConsoleCapture console;

    EXPECT_NE(bundle->loadAsset("logo"), nullptr);                      // any kind
    EXPECT_NE(bundle->loadAsset("logo", AssetKind::Texture), nullptr);  // its kind
    EXPECT_EQ(bundle->loadAsset("logo", AssetKind::Text), nullptr);     // another kind
    EXPECT_EQ(bundle->loadAsset<TextAsset>("logo"), nullptr);
    EXPECT_EQ(bundle->loadAsset("missing"), nullptr);
    EXPECT_EQ(bundle->loadAsset<Texture2D>("Logo"), nullptr);  // names are exact
    EXPECT_TRUE(bundle->contains("logo"));
    EXPECT_FALSE(bundle->contains("missing"));
    EXPECT_THAT(console.messages(), IsEmpty());  // absent is not an error

    // The bundle keeps what it loaded: the same object every time.
    EXPECT_EQ(bundle->loadAsset("logo"), bundle->loadAsset<Texture2D>("logo"));

    // Matches come in the order they were written. The atlas "icons" also has a texture, but that
    // belongs to the atlas and is not listed as an asset.
    std::vector<std::string> textures;
    for (const auto& texture : bundle->loadAllAssets<Texture2D>()) textures.push_back(texture->name());
    EXPECT_THAT(textures, ElementsAre("logo", "photo"));
    // A kind the bundle doesn't contain gives an empty list, not an error.
    EXPECT_THAT(bundle->loadAllAssets(AssetKind::SceneTemplate), IsEmpty());
}

// One undecodable asset costs a null and a message, while its neighbour in the same bundle still
// loads.
TEST_F(BundleTest, AnAssetThatCannotBeDecodedIsNullWithOneError) {
    // A PNG whose header is intact but whose image data is cut off passes
    // the writer's header check and fails only when decoded.
    Bytes cut = bundle_test::png(16, 16);
    // The closing IEND chunk of a PNG takes 12 bytes, so removing 20 also takes 8 from the chunk
    // before it.
    cut.resize(cut.size() - 20);
    BundleWriter writer;
    writer.addTexture("broken", cut);
    writer.addText("fine", std::string_view("ok"));
    AssetBundle* bundle = AssetBundle::createFromMemory(writer.build());
    ASSERT_NE(bundle, nullptr);
    // The name has to be set before the load, because the error message quotes it.
    bundle->setName("pictures");

    ConsoleCapture console;
    EXPECT_EQ(bundle->loadAsset<Texture2D>("broken"), nullptr);
    // Must stop on a wrong count, as the next check reads the first message.
    ASSERT_EQ(console.messages().size(), 1u);
    EXPECT_THAT(console.messages()[0].text,
                HasSubstr("Cannot load the texture \"broken\" from the asset bundle \"pictures\""));
    EXPECT_NE(bundle->loadAsset<TextAsset>("fine"), nullptr);
}

// The writer checks content when it is added, so a caller learns of bad input before any bundle is
// built.
TEST_F(BundleTest, WriterRefusesContentItsKindCannotTake) {
    BundleWriter writer;
    EXPECT_THROW(writer.addTexture("t", bytesOf("not an image")), std::invalid_argument);
    EXPECT_THROW(writer.addAudioClip("a", bytesOf("not a sound file")), std::invalid_argument);
    // The sprite is 5 wide in an image 4 wide; the next call repeats a sprite name within one
    // atlas.
    EXPECT_THROW(writer.addSpriteAtlas("s", bundle_test::png(4, 4), {{"big", {0, 0, 5, 4}}}), std::invalid_argument);
    EXPECT_THROW(writer.addSpriteAtlas("s", bundle_test::png(4, 4), {{"a", {0, 0, 2, 2}}, {"a", {2, 2, 2, 2}}}),
                 std::invalid_argument);
    EXPECT_THROW(writer.addVideoClip("v", -1.0, bytesOf("x")), std::invalid_argument);
    EXPECT_THROW(writer.addUIPackage("u", "", bytesOf("x")), std::invalid_argument);
    // Each refused call must leave the writer as it was, with no half-added asset.
    EXPECT_EQ(writer.assetCount(), 0u);
}

// What unload leaves behind, for each way of unloading.
struct UnloadCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string label;
    // Passed to the unload call: true ends the loaded objects too, false leaves them alive without
    // their bundle.
    bool withObjects;
    // Chooses the registry's unloadAll over unload on the bundle itself; both must have the same
    // effect on one bundle.
    bool viaUnloadAll;
};

class Unload : public BundleTest, public testing::WithParamInterface<UnloadCase> {};

// A Ref observes an object without keeping it and turns false once the object has ended, so the
// Refs taken before the unload show afterwards what survived it.
TEST_P(Unload, EndsTheBundleAndEndsOrKeepsItsObjects) {
    AssetBundle* bundle = AssetBundle::createFromMemory(everyKind());
    ASSERT_NE(bundle, nullptr);
    Ref<AssetBundle> bundleRef(bundle);
    Ref<TextAsset> script = bundle->loadAsset<TextAsset>("script");
    Ref<Texture2D> logo = bundle->loadAsset<Texture2D>("logo");
    // A shared pointer keeps the memory but not the object's life. That is why the atlas is asked
    // for destroyed() below, while the Refs are tested directly.
    auto icons = bundle->loadAsset<SpriteAtlas>("icons");  // held: memory stays either way
    Ref<engine::Sprite> left = icons->getSprite("left");
    Ref<Material> glow = bundle->loadAsset<Material>("glow");
    ASSERT_TRUE(script && logo && left && glow);

    if (GetParam().viaUnloadAll)
        BundleRegistry::unloadAll(GetParam().withObjects);
    else
        bundle->unload(GetParam().withObjects);

    // The bundle itself ends in all four cases; the flag decides about its objects alone.
    EXPECT_FALSE(bundleRef);
    EXPECT_THAT(BundleRegistry::loadedBundles(), IsEmpty());
    const bool alive = !GetParam().withObjects;
    EXPECT_EQ(static_cast<bool>(script), alive);
    EXPECT_EQ(static_cast<bool>(logo), alive);
    EXPECT_EQ(static_cast<bool>(glow), alive);
    EXPECT_EQ(icons->destroyed(), !alive);
    EXPECT_EQ(static_cast<bool>(left), alive);  // a sprite dies with its atlas
    if (alive) {
        EXPECT_EQ(script->text(), "print('hi')");  // its bytes outlive the bundle's
    }
}

// Both values of withObjects are crossed with both ways of unloading.
INSTANTIATE_TEST_SUITE_P(Bundle, Unload,
                         testing::Values(UnloadCase{"WithObjects", true, false},
                                         UnloadCase{"WithoutObjects", false, false},
                                         UnloadCase{"AllWithObjects", true, true},
                                         UnloadCase{"AllWithoutObjects", false, true}),
                         [](const auto& info) { return info.param.label; });

TEST_F(BundleTest, LoadedListFollowsCreationAndUnload) {
    AssetBundle* first = AssetBundle::createFromMemory(everyKind());
    // A writer with nothing added still builds a bundle that opens, which is enough for testing
    // the list.
    AssetBundle* second = AssetBundle::createFromMemory(BundleWriter().build());
    AssetBundle* third = AssetBundle::createFromMemory(BundleWriter().build());
    EXPECT_THAT(BundleRegistry::loadedBundles(), ElementsAre(first, second, third));
    // Unloading from the middle shows that the remaining bundles keep their order.
    second->unload(false);
    EXPECT_THAT(BundleRegistry::loadedBundles(), ElementsAre(first, third));
    // Someone holding the bundle itself while it is unloaded keeps only its memory.
    const auto held = Ref<AssetBundle>(first).lock();
    // The shared pointer taken above keeps the object readable after unload, so destroyed() can be
    // asked. A Ref made from it is false all the same.
    held->unload(true);
    EXPECT_TRUE(held->destroyed());
    EXPECT_FALSE(Ref<AssetBundle>(held));
    held->unload(true);  // already unloaded: nothing happens
    EXPECT_THAT(BundleRegistry::loadedBundles(), ElementsAre(third));
}

// Three assets get loaded: the text has no holder but the bundle, the texture is held directly and
// the atlas through one of its sprites. Assets in the bundle that were never loaded don't enter
// the counts.
TEST_F(BundleTest, UnusedAssetsAreThoseOnlyTheirOwnerHolds) {
    AssetBundle* bundle = AssetBundle::createFromMemory(everyKind());
    ASSERT_NE(bundle, nullptr);
    Ref<TextAsset> observed = bundle->loadAsset<TextAsset>("script");  // only observed
    auto kept = bundle->loadAsset<Texture2D>("logo");                    // held
    auto atlas = bundle->loadAsset<SpriteAtlas>("icons");
    auto sprite = atlas->getSprite("left");  // an atlas whose sprite is held is in use
    atlas.reset();

    // Just the text goes. The atlas stays although its own pointer was reset, because the sprite
    // is still held.
    EXPECT_EQ(BundleRegistry::unloadUnusedAssets(), 1u);
    EXPECT_FALSE(observed);
    EXPECT_FALSE(kept->destroyed());
    EXPECT_FALSE(sprite->destroyed());
    // A live bundle decodes a released asset afresh.
    auto again = bundle->loadAsset<TextAsset>("script");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "print('hi')");
    // Letting go here matters for the next count: a text still held would not be released.
    again.reset();

    // Loose assets (their bundle unloaded without them) go the same way.
    Ref<Texture2D> loose = kept;
    // From here on no bundle owns the objects, yet unused ones must still be found and ended.
    bundle->unload(false);
    EXPECT_EQ(BundleRegistry::unloadUnusedAssets(), 1u);  // the text no one holds now
    EXPECT_TRUE(loose);
    // The Ref in loose was taken from this pointer and does not keep the texture, so after the
    // reset nothing holds it.
    kept.reset();
    sprite.reset();
    // The sprite is not counted by itself; it goes with its atlas.
    EXPECT_EQ(BundleRegistry::unloadUnusedAssets(), 2u);  // the texture and the atlas
    EXPECT_FALSE(loose);
}

}  // namespace
