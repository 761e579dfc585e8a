// ResMgrGlueTest — KSFramework.ResMgr from Lua: statics on the class,
// instance members on ResMgr.Instance, the caches as host dictionaries, and
// bad input reaching the script as an error it can catch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GlueFixture.h"
#include "platform/engine/BundleWriter.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "script/LuaBehaviour.h"
#include "support/BundleFiles.h"
#include "util/Util.h"

using KSFramework::KResourceModule;
using KSFramework::ResMgr;

namespace {

class ResMgrGlue : public GlueFixture {
protected:
    void SetUp() override {
        engine::Settings& s = engine.settings();
        s.platform = engine::Platform::MacPlayer;
        s.persistentDataDirectory = doc.path().string();
        s.inAppDataDirectory = inApp.path().string();
        s.applicationDataDirectory = dirPath();
        KResourceModule::Instance(false);
        ResMgr::RegisterGlue(env);
        KResourceModule::RegisterGlue(env);
        setGlobal("loginBundle", loginBundle);
    }
    void writeGame() {
        doc.write("stage", "beta");
        inApp.write("stage", "beta");
        doc.write("version.txt", "1.0.1");
        inApp.write("version.txt", "1.0.0");
        doc.write("config/a.txt", "doc");
        inApp.write("config/a.txt", "app");
        inApp.write("config/app.txt", "in-app only");
        const base::Bytes packed = KSFramework::Util::Zip(std::string("unzipped text"));
        inApp.write("packed.gz", std::string(packed.begin(), packed.end()));

        engine::BundleWriter login;
        login.addText("intro", "welcome");
        writeBundle(loginBundle, login);
        engine::BundleWriter scripts;
        scripts.addText(KSFramework::Util::MD5Path("ui/login.lua"), "return 'login'");
        writeBundle(KSFramework::Util::MD5Path("lgame"), scripts);
        testing_support::writeManifest(inApp, "MacOS", {loginBundle});
    }
    void writeBundle(const std::string& key, const engine::BundleWriter& bundle) const {
        testing_support::writeBundle(inApp, "MacOS", key, bundle);
    }

    testing_support::TempDir doc;
    testing_support::TempDir inApp;
    // Computed instead of spelled out, so the bundle on disk and the script's global share one
    // key. This initializer runs while the fixture is constructed, so it calls ResMgr::Current()
    // before SetUp has reset anything.
    const std::string loginBundle = ResMgr::Current().GetBundleName("UI/Login/any");
};

TEST_F(ResMgrGlue, EveryTableOfMembersWorksFromLua) {
    writeGame();
    runFixture("resmgr.lua");

    EXPECT_TRUE(KResourceModule::state().UseDocFiles);
    EXPECT_EQ(testing_support::TempDir::read(doc.path() / "config/app.txt"), "in-app only");
    EXPECT_EQ(testing_support::TempDir::read(doc.path() / "saved/raw.bin"), std::string("\0\1\2\xff", 4));
    EXPECT_EQ(console.count("Lua not found: ui/none.lua"), 1u);
    EXPECT_TRUE(ResMgr::state().LoadedPrefabs->empty()) << "a script's table replaced the cache";
}

TEST_F(ResMgrGlue, ScriptsReplaceTheStaticsTheHostReads) {
    env.run("KSFramework.ResMgr.StageFileName = 'stage.beta'", "replace");
    EXPECT_EQ(ResMgr::state().StageFileName, "stage.beta");
    const auto replaced = ResMgr::state().LoadedBundles;
    env.run("KSFramework.ResMgr.LoadedBundles = {}", "replace");
    EXPECT_NE(ResMgr::state().LoadedBundles, replaced);
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());
}

TEST_F(ResMgrGlue, TheHostUsesTheInstanceThereAtItsNextAccess) {
    const std::shared_ptr<ResMgr> original = ResMgr::state().Instance;
    env.run("saved = KSFramework.ResMgr.Instance; KSFramework.ResMgr.Instance = nil", "replace");
    EXPECT_EQ(ResMgr::state().Instance, nullptr);
    // The host's next access fails clearly (a behaviour loads its prefab).
    KSFramework::LuaBehaviour::RegisterGlue(env);
    EXPECT_NE(pcallError("KSFramework.LuaBehaviour.Create('none', 'none.lua')").find("ResMgr.Instance is nil"),
              std::string::npos);
    env.run("KSFramework.ResMgr.Instance = saved", "restore");
    EXPECT_EQ(ResMgr::state().Instance, original);
    EXPECT_EQ(&ResMgr::Current(), original.get());
    // A value of another kind is refused and changes nothing.
    EXPECT_NE(pcallError("KSFramework.ResMgr.Instance = false").find("KSFramework.ResMgr"), std::string::npos);
    EXPECT_EQ(ResMgr::state().Instance, original);
}

TEST_F(ResMgrGlue, TheDirectModeFindsNoScriptAsNil) {
    engine.settings().platform = engine::Platform::MacEditor;
    EXPECT_TRUE(env.run("return KSFramework.ResMgr.IsReadDirect()", "direct")[0].asBoolean());
    // This test skips writeGame, so no such script was written, and the lookup answers nil instead
    // of raising an error.
    EXPECT_TRUE(env.run("return KSFramework.ResMgr.GetLuaFile('ui/none.lua')", "direct")[0].isNil());
}

TEST_F(ResMgrGlue, BadInputIsALuaErrorThatPcallCatches) {
    writeGame();
    struct Case {
        const char* call;
        const char* message;
    };
    // Two neighbouring rows depend on their order: the first LoadBytesFromBundle call must run
    // while no manifest is loaded, and the next row loads it with PreloadManifest. GetBundleName
    // is called with a dot, so 'UI/x' lands in the place of self, hence "bad self".
    const Case cases[] = {
        {"KSFramework.ResMgr.IsBiggerThan('1.x.3', '1.2.3')", "component \"x\" is not an integer"},
        {"KSFramework.ResMgr.IsBiggerThan('1.2', '1.2.3')", "fewer than three components"},
        {"KSFramework.ResMgr.WriteDocFile('../outside.txt', 'x')", "climbs out of the document directory"},
        {"KSFramework.ResMgr.WriteDocFile('/etc/passwd', 'x')", "is absolute"},
        {"KSFramework.ResMgr.LoadFileBytes('none.txt', true)", "in neither the document nor the in-app directory"},
        {"KSFramework.ResMgr.Instance:LoadBytesFromBundle('UI/Login/none.txt')", "no bundle manifest is loaded"},
        {"KSFramework.ResMgr.PreloadManifest() KSFramework.ResMgr.Instance:LoadBytesFromBundle('UI/Login/none.txt')",
         "holds no text asset \"none\""},
        {"KSFramework.ResMgr.Instance.GetBundleName('UI/x')", "bad self"},
        {"KSFramework.ResMgr.LoadAndUnzipInAppFile('config/app.txt')", "gzip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string message = pcallError(c.call);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    // '../outside.txt' would have landed beside the document directory, so the parent is the place
    // to look.
    EXPECT_FALSE(std::filesystem::exists(doc.path().parent_path() / "outside.txt"));
}

}  // namespace
