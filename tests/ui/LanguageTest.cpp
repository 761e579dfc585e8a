// LanguageTest — ResMgr.SetLanguage and ChangeLanguage: tables from
// I18nList or from the i18n bundle become the toolkit's string source.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "platform/ui/Component.h"
#include "platform/ui/Translations.h"
#include "resources/ResMgr.h"
#include "util/Util.h"

namespace {

using KSFramework::ResMgr;

// Checks how ResMgr turns a language table into the toolkit's translations, taking it from a
// bundle or from I18nList. The fixture builds a real i18n_en bundle and a manifest bundle in the
// temporary game directory, then loads the manifest, so SetLanguage runs its normal loading path.
// Results are read through ui::Translations::lookup, where the string name "ab-cd-ef" is split
// into "ab" and "cd-ef". In these tables the text tells the source: "Hello" comes from the bundle,
// other texts from the list.
class LanguageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine.settings().inAppDataDirectory = (game.path() / "app").string();
        engine.settings().persistentDataDirectory = (game.path() / "docs").string();
        engine::BundleWriter writer;
        const std::string table = "<resources><string name=\"ab-cd-ef\">Hello</string></resources>";
        writer.addText("i18n_en", base::Bytes(table.begin(), table.end()));
        const base::Bytes bundle = writer.build();
        engine.settings().platform = engine::Platform::WindowsPlayer;
        KSFramework::KResourceModule::Instance(false);
        // Name and folder are asked from the code under test, so the bundle lands where the loader
        // will look for it.
        const std::string name = ResMgr::Current().GetBundleName("i18n/i18n_en");
        const std::string bundles = KSFramework::KResourceModule::BundlesPathRelative();
        game.write("app/" + bundles + name, std::string(bundle.begin(), bundle.end()));
        engine::BundleWriter manifestWriter;
        manifestWriter.addManifest(engine::AssetBundleManifest());
        const base::Bytes manifest = manifestWriter.build();
        // The manifest bundle is named after its own folder. The path ends in a slash, which
        // parent_path() removes: "a/b/" becomes "a/b", and filename() then gives "b".
        const std::string platformName = std::filesystem::path(bundles).parent_path().filename().string();
        game.write("app/" + bundles + platformName, std::string(manifest.begin(), manifest.end()));
        // Comes last because the manifest file has to be on disk before it is loaded.
        ResMgr::PreloadManifest();
    }
};

TEST_F(LanguageTest, SetLanguageLoadsTheTableFromTheI18nBundleEveryTime) {
    (*ResMgr::state().I18nList)["i18n/i18n_en"] =
        "<resources><string name=\"ab-cd-ef\">from the list</string></resources>";
    ResMgr::Current().SetLanguage("en");
    ASSERT_NE(ui::Translations::lookup("ab", "cd-ef"), nullptr);
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd-ef"), "Hello") << "the list is replaced first";
    EXPECT_TRUE(ResMgr::state().I18nList->empty());
    // Created after the language is set, so its note child already carries the translated text.
    const auto bag = ui::Package::createObject("Main", "BagWin");
    EXPECT_EQ(dynamic_cast<ui::Component&>(*bag).getChild("note")->text(), "Hello");
}

TEST_F(LanguageTest, TheSdkHearsTheLanguageBeforeTheTableLoads) {
    std::vector<std::string> heard;
    // Looks the string up at the moment of the call: a null result means the table is not loaded
    // yet and is recorded as "before".
    ResMgr::state().LanguageToSdk = [&](const std::string& language) {
        heard.push_back(language + (ui::Translations::lookup("ab", "cd-ef") ? " after" : " before"));
    };
    ResMgr::Current().SetLanguage("en");
    EXPECT_EQ(heard, std::vector<std::string>{"en before"});
}

TEST_F(LanguageTest, ChangeLanguagePrefersATextInI18nList) {
    (*ResMgr::state().I18nList)["tables/custom"] = "<resources><string name=\"ab-cd-ef\">custom</string></resources>";
    // The fixture writes no bundle for this name, so the text can only come from the list.
    eval("KSFramework.ResMgr.Instance:ChangeLanguage('tables/custom')");
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd-ef"), "custom");
}

TEST_F(LanguageTest, AMissingTableIsAScriptErrorAndKeepsTheSource) {
    ResMgr::Current().SetLanguage("en");
    // No bundle exists for 'fr'; the failed load must leave the English strings in place.
    EXPECT_THROW(eval("KSFramework.ResMgr.Instance:SetLanguage('fr')"), lua::Error);
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd-ef"), "Hello");
}

}  // namespace
