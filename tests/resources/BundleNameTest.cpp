// BundleNameTest — the naming rules that turn an asset path into the key of
// its bundle and the name of the asset inside it.
#include <gtest/gtest.h>

#include <string>

#include "BundleTestFixture.h"
#include "resources/ResMgr.h"

using KSFramework::ResMgr;

namespace {

using BundleNames = BundleFixture;

TEST_F(BundleNames, DirectoryPathNamesTheBundleAndFileNameTheAsset) {
    struct Case {
        const char* path;
        const char* hashed;  // the text whose MD5 is the bundle key
        const char* md5;
        const char* asset;
    };
    const Case cases[] = {
        {"UI/Login/LoginPanel.png", "ui/login", "0d7811858e9c7c701e045a499d241c29", "loginpanel"},
        {"i18n/i18n_en", "i18n", "db85c0ea4d2e69c8abaefa875ba77c51", "i18n_en"},
        {"LGame", "lgame", "166a31654e84fdeceff34af32e4b725d", "lgame"},
        {"/Click.wav", "/click.wav", "46735d5d738944532d9b9daba700e64b", "click"},
        {"A/b.tar.gz", "a", "0cc175b9c0f1b6a831c399e269772661", "b.tar"},
        {"ÉTÉ/Ünï.png", "été", "deaf6a1e9612a4d8c221e68ee23d58d2", "ünï"},  // not ASCII only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        console.clear();
        EXPECT_EQ(res().GetBundleName(c.path), c.md5);
        EXPECT_EQ(console.count(std::string("BundleName path: ") + c.hashed + ", md5: " + c.md5), 1u);
        EXPECT_EQ(ResMgr::GetAssetName(c.path), c.asset);
    }
}

TEST_F(BundleNames, SameDirectorySameBundleWhateverTheCase) {
    EXPECT_EQ(bundleKey("UI/Hero/Idle.png"), bundleKey("ui/hero/walk.png"));
    EXPECT_NE(bundleKey("ui/hero/idle.png"), bundleKey("ui/heroes/idle.png"));
    EXPECT_EQ(ResMgr::GetAssetName("ui/hero/"), "");
    EXPECT_EQ(ResMgr::GetAssetName(""), "");
}

}  // namespace
