// BundlePacker — a small source tree packed into a temporary directory and
// read back with the engine's own bundle reader: script names, every asset
// kind, the atlas under its lower-cased name, the manifest, the copied
// files, escaping, platforms and replacing an earlier output.
#include "PackFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/VideoClip.h"
#include "util/Util.h"

namespace pack_test {
namespace {

using KSFramework::BundlePacker;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using testing_support::TempDir;

// A test packs the fixture's source tree into out(), then reads single bundles back with open() or
// compares the whole output as a snapshot() of paths and bytes. Two tests call BundlePacker::pack
// directly, one for its progress callback and one for the sample game. The script bundle and the
// asset directories are keyed by the MD5 of a lower-cased name, while atlases and the manifest
// keep readable keys. textOf turns a null asset into "<missing>", so an absent text shows up as a
// failed comparison instead of a null access.
std::string textOf(const std::shared_ptr<engine::TextAsset>& asset) {
    return asset ? std::string(asset->text()) : "<missing>";
}

class Pack : public PackFixture {};

TEST_F(Pack, ScriptsAreTextAssetsOfTheScriptBundleNamedByTheirLowerCasePath) {
    const auto summary = pack();
    EXPECT_EQ(summary.scripts, 2u);

    engine::AssetBundle* scripts = open(md5("lgame"));
    ASSERT_NE(scripts, nullptr);
    // Inside the script bundle the asset names are hashed as well, with the path taken relative to
    // Lua/ and the extension kept: Lua/UI/Login/LoginWin.lua becomes the MD5 of
    // "ui/login/loginwin.lua".
    EXPECT_THAT(scripts->getAllAssetNames(), UnorderedElementsAre(md5("init.lua"), md5("ui/login/loginwin.lua")));
    EXPECT_EQ(textOf(scripts->loadAsset<engine::TextAsset>(md5("ui/login/loginwin.lua"))),
              TempDir::read(src() / "Lua/UI/Login/LoginWin.lua"));
    EXPECT_EQ(textOf(scripts->loadAsset<engine::TextAsset>(md5("init.lua"))), TempDir::read(src() / "Lua/Init.lua"));
}

TEST_F(Pack, NamesOutsideAsciiAreLowerCasedAsTheHostLooksThemUp) {
    put("ÉTÉ/Ünï.txt", "summer");
    put("Lua/Été.lua", "return 1");
    pack();
    // The directory is written as "ÉTÉ" but looked up through the hash of "été". Lower-casing that
    // only handled ASCII would hash other bytes, and the bundle would not be found.
    engine::AssetBundle* summer = open(md5("été"));
    ASSERT_NE(summer, nullptr);
    EXPECT_THAT(summer->getAllAssetNames(), UnorderedElementsAre("ünï"));
    EXPECT_TRUE(open(md5("lgame"))->contains(md5("été.lua")));
}

TEST_F(Pack, AnAssetDirectoryIsOneBundleHoldingEachFileAsItsKind) {
    pack();
    engine::AssetBundle* login = open(md5("ui/login"));
    ASSERT_NE(login, nullptr);
    // Hidden files stay out; names are the lower-cased file names without extension.
    EXPECT_THAT(login->getAllAssetNames(), UnorderedElementsAre("loginpanel", "strings", "skin", "hero", "login"));

    const auto texture = login->loadAsset<engine::Texture2D>("loginpanel");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 6);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_EQ(textOf(login->loadAsset<engine::TextAsset>("strings")), "hello");

    const auto skin = login->loadAsset<engine::Material>("skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->renderQueue, 3000);
    ASSERT_NE(skin->shader.get(), nullptr);
    EXPECT_EQ(skin->shader->name(), "Unlit/Texture");

    const auto hero = login->loadAsset<engine::SceneTemplate>("hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->root(), nullptr);
    // The lookup name "hero" is lower-cased, but the object inside keeps its case, so code that
    // searches the scene by name must use the original form.
    EXPECT_EQ(hero->root()->name(), "Hero");  // the file's own spelling
    EXPECT_EQ(hero->root()->layer(), 5);
    ASSERT_NE(hero->root()->getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(hero->root()->getComponent<engine::BoxCollider>()->size, (engine::Vector3{1, 2, 1}));
    engine::SceneObject* body = hero->root()->find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->transform().localPosition(), (engine::Vector3{0, 1.5f, 0}));
    ASSERT_NE(body->getComponent<engine::Renderer>(), nullptr);
    // This compares addresses, not contents: the renderer inside the template must refer to the
    // very material that was loaded by name above, not to a second copy of it.
    EXPECT_EQ(body->getComponent<engine::Renderer>()->sharedMaterial.get(), skin.get());

    const auto package = login->loadAsset<engine::UIPackageAsset>("login");
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->packageName(), "Login");
    EXPECT_EQ(std::string(package->bytes().begin(), package->bytes().end()), kLoginPackage);
}

TEST_F(Pack, AnAtlasHasABundleOfItsOwnUnderItsLowerCasedName) {
    pack();
    // The key is the plain lower-cased path, without the MD5 used for asset directories.
    engine::AssetBundle* bundle = open("uiatlas/common");
    ASSERT_NE(bundle, nullptr);
    EXPECT_THAT(bundle->getAllAssetNames(), ElementsAre("common"));
    const auto atlas = bundle->loadAsset<engine::SpriteAtlas>("common");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture()->width(), 8);
    ASSERT_EQ(atlas->spriteCount(), 2u);
    ASSERT_NE(atlas->getSprite("cancel"), nullptr);
    // The rectangle starts at x = 4 and is 4 wide, so it ends exactly at the right edge of the
    // 8-pixel texture checked above.
    EXPECT_EQ(atlas->getSprite("cancel")->rect(), (engine::Rect{4, 0, 4, 4}));
}

TEST_F(Pack, SoundAndVideoBecomeClips) {
    pack();
    engine::AssetBundle* music = open(md5("music"));
    ASSERT_NE(music, nullptr);
    const auto click = music->loadAsset<engine::AudioClip>("common_button");
    ASSERT_NE(click, nullptr);
    // 800 samples at 8000 Hz make a clip of a tenth of a second.
    EXPECT_EQ(click->samples(), 800u);
    EXPECT_EQ(click->frequency(), 8000);

    engine::AssetBundle* video = open(md5("video"));
    ASSERT_NE(video, nullptr);
    const auto intro = video->loadAsset<engine::VideoClip>("intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_DOUBLE_EQ(intro->length(), 2.5);
    EXPECT_EQ(intro->bytes().size(), TempDir::read(src() / "video/Intro.mp4").size());
}

TEST_F(Pack, TheManifestListsEveryBundleWithItsDeclaredDependencies) {
    const auto summary = pack();
    engine::AssetBundle* bundle = open("Android");
    ASSERT_NE(bundle, nullptr);
    const auto manifest = bundle->loadAsset<engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_THAT(manifest->getAllAssetBundles(), UnorderedElementsAre(md5("lgame"), md5("ui/login"), md5("music"),
                                                                     md5("video"), "uiatlas/common"));
    // The five are the scripts, three asset directories and one atlas; the manifest's own bundle
    // is not counted.
    EXPECT_EQ(summary.bundles, 5u);
    // ElementsAre also checks the order, so the atlas has to come before the music bundle. The
    // atlas appears under its readable key and the directory under its hash, the same forms that
    // open() takes.
    EXPECT_THAT(manifest->getDirectDependencies(md5("ui/login")), ElementsAre("uiatlas/common", md5("music")));
    EXPECT_THAT(manifest->getDirectDependencies(md5("music")), ElementsAre());

    // Every bundle the manifest names is there, and nothing else is.
    std::vector<std::string> files;
    for (const auto& [path, bytes] : snapshot(out() / "Bundles/Android")) files.push_back(path);
    auto expected = manifest->getAllAssetBundles();
    // The manifest does not list the bundle it is stored in, so that name is added by hand before
    // comparing with the files on disk. Sorting is needed because the snapshot is a std::map and
    // yields its paths in ascending order.
    expected.push_back("Android");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

TEST_F(Pack, TheCopiedFilesAreCopiedAsTheyAre) {
    // The CRLF line ends and the spacing would not survive a text-mode copy or a parse and rewrite
    // of the JSON, so equality below shows a byte-for-byte copy.
    put("config.json", "{\r\n  \"Develop\": {}\r\n}\r\n");
    pack();
    for (const char* name : {"version.txt", "stage", "config.json"})
        EXPECT_EQ(TempDir::read(out() / name), TempDir::read(src() / name)) << name;
    std::vector<std::string> top;
    for (const auto& entry : std::filesystem::directory_iterator(out())) top.push_back(entry.path().filename().string());
    EXPECT_THAT(top, UnorderedElementsAre("Bundles", "version.txt", "stage", "config.json", "files.txt"));
}

TEST_F(Pack, EscapedBundleFilesStripBackToThePlainPack) {
    pack();
    // The snapshot has to be taken before the second pack, which writes to the same out() and
    // replaces these files.
    const auto plain = snapshot(out());
    BundlePacker::Options options;
    options.escape = true;
    pack(options);
    const auto escaped = snapshot(out());

    ASSERT_EQ(escaped.size(), plain.size());
    for (const auto& [path, bytes] : plain) {
        // Together with the equal sizes checked above, finding each plain path in the escaped
        // output proves that both packs wrote the same set of files.
        ASSERT_TRUE(escaped.count(path)) << path;
        const std::string& other = escaped.at(path);
        // The list names the bundle files as written, so escaped ones.
        if (path == "files.txt") continue;
        if (!path.starts_with("Bundles/")) {
            EXPECT_EQ(other, bytes) << path << " is copied, never escaped";
            continue;
        }
        EXPECT_NE(other, bytes) << path;
        // An escaped file starts with a four-byte marker, the escape character followed by "KSE".
        // Strip must remove it and give back exactly the bytes of the plain pack.
        EXPECT_EQ(other.substr(0, 4), "\x1B" "KSE") << path;
        const base::Bytes stripped = KSFramework::Util::Strip(base::Bytes(other.begin(), other.end()));
        EXPECT_EQ(std::string(stripped.begin(), stripped.end()), bytes) << path;
    }
    // The fixture's open() strips before it opens, so the same call reads escaped and plain
    // bundles.
    EXPECT_NE(open(md5("ui/login")), nullptr);
}

TEST_F(Pack, ThePlatformNamesTheBundleFolderAndTheManifestBundle) {
    BundlePacker::Options options;
    options.platform = "iOS";
    pack(options);
    EXPECT_FALSE(std::filesystem::exists(out() / "Bundles/Android"));
    // The first argument is the manifest bundle's key and the second the folder under Bundles/;
    // both take the platform's name.
    engine::AssetBundle* bundle = open("iOS", "iOS");
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->loadAsset<engine::AssetBundleManifest>("AssetBundleManifest"), nullptr);
    EXPECT_NE(open(md5("lgame"), "iOS"), nullptr);
}

TEST_F(Pack, PackingAgainReplacesTheEarlierOutputWholeAndLeavesNothingBeside) {
    pack();
    // One source directory disappears and one file changes between the packs. A pack that merely
    // wrote over the old output would pick up the change but leave the stale video bundle behind.
    remove("video");
    put("UI/Login/Strings.txt", "changed");
    pack();
    EXPECT_FALSE(std::filesystem::exists(out() / "Bundles/Android" / md5("video")));
    engine::AssetBundle* login = open(md5("ui/login"));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(textOf(login->loadAsset<engine::TextAsset>("strings")), "changed");
    // Only the source and the output may remain in the temporary directory, so any working or
    // backup directory made beside out() during the replacement has to be gone by now.
    EXPECT_THAT(topEntries(), ElementsAre("out", "src"));
}

TEST_F(Pack, TheSameTreePacksToTheSameBytes) {
    pack();
    const auto first = snapshot(out());
    pack();
    // Equality here rules out timestamps, random values or an unstable file order in the output.
    // The file list depends on this as well, since it holds an MD5 of what was written.
    EXPECT_EQ(snapshot(out()), first);
}

TEST_F(Pack, ProgressCountsEveryStepBeforeItRuns) {
    std::vector<BundlePacker::Step> steps;
    BundlePacker::pack(src(), out(), {}, [&](const BundlePacker::Step& step) { steps.push_back(step); });
    ASSERT_EQ(steps.size(), 7u);  // five bundles, the manifest, the copied files
    std::vector<std::string> what;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].number, i + 1);
        // The total is already known at the first call: the steps run from 1 of 7 to 7 of 7, never
        // with a growing count.
        EXPECT_EQ(steps[i].count, steps.size());
        what.push_back(steps[i].what);
    }
    // Step names keep the source's spelling, unlike the bundle keys. The directory bundles and the
    // atlas come in byte order of their paths, capitals first: UI/Login, music, uiatlas/Common,
    // video.
    EXPECT_THAT(what, ElementsAre("scripts of Lua/ (2)", "bundle UI/Login (5 assets)", "bundle music (1 asset)",
                                  "atlas uiatlas/Common", "bundle video (1 asset)", "manifest Android",
                                  "version.txt, stage, config.json"));
}

TEST(PackSample, TheSampleGamePacksWithItsHotUpdateScript) {
    TempDir dir;
    BundlePacker::pack(KS_SAMPLE_SOURCE, dir.path() / "app", {});
    const std::string bytes = TempDir::read(dir.path() / "app/Bundles/Android" / md5("lgame"));
    // The bytes go to the reader without Strip, which works because the default options do not
    // escape.
    engine::AssetBundle* scripts = engine::AssetBundle::createFromMemory(base::Bytes(bytes.begin(), bytes.end()));
    ASSERT_NE(scripts, nullptr);
    const auto hotUpdate = scripts->loadAsset<engine::TextAsset>(md5("hotupdate/hotupdate.lua"));
    ASSERT_NE(hotUpdate, nullptr);
    EXPECT_THAT(std::string(hotUpdate->text()), HasSubstr("function HotUpdate.New"));
    // This test runs outside the fixture, so it unloads the bundle itself.
    scripts->unload(true);
}

}  // namespace
}  // namespace pack_test
