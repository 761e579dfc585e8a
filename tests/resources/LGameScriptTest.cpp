// LGameScriptTest — the script bundle "lgame": loading and reloading it, and
// the Lua loader's script lookup through it (GetLuaFile outside the
// editor's direct mode).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "BundleTestFixture.h"
#include "base/BuildSettings.h"
#include "platform/engine/TextAsset.h"
#include "resources/ResMgr.h"
#include "util/Util.h"

using engine::AssetBundle;
using KSFramework::BuildSettings;
using KSFramework::ResMgr;
using KSFramework::Util;
namespace fs = std::filesystem;

namespace {

using LGameScripts = BundleFixture;

// A second call under another name must return the pointer already held: LoadLGame loads once and
// then ignores its argument. The test below goes through ReLoadLGame to get changed scripts.
TEST_F(LGameScripts, LoadLGameKeepsTheLoadedBundleWhateverTheName) {
    writeScripts(inApp, {{"init.lua", "return 1"}});
    AssetBundle* lgame = ResMgr::LoadLGame("lgame");
    ASSERT_NE(lgame, nullptr);
    EXPECT_EQ(ResMgr::state().lgame.get(), lgame);
    // Scripts sit in the bundle under the MD5Path of their relative path, so a lookup by the
    // readable path would not match.
    EXPECT_TRUE(lgame->contains(Util::MD5Path("init.lua")));
    EXPECT_EQ(ResMgr::LoadLGame("other"), lgame);
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());  // kept apart from the bundle cache
}

TEST_F(LGameScripts, ReLoadLGameDropsTheOldScriptsAndReadsTheFileAgain) {
    writeScripts(inApp, {{"init.lua", "return 1"}});
    AssetBundle* old = ResMgr::LoadLGame("lgame");
    // The Ref is held across the reload and compares equal to null once its object is destroyed,
    // which shows below that the old bundle's assets went with it.
    const engine::Ref<engine::TextAsset> oldScript(old->loadAsset<engine::TextAsset>(Util::MD5Path("init.lua")));
    ASSERT_NE(oldScript, nullptr);
    writeScripts(inApp, {{"init.lua", "return 2"}});

    ASSERT_NE(ResMgr::ReLoadLGame("lgame"), nullptr);
    EXPECT_EQ(oldScript, nullptr);
    EXPECT_EQ(text(*ResMgr::GetLuaFile("init.lua")), "return 2");
}

TEST_F(LGameScripts, ScriptBundleGoneAfterDisposeAllIsReloaded) {
    writeScripts(inApp, {{"init.lua", "return 1"}});
    ResMgr::LoadLGame("lgame");
    ResMgr::DisposeAll();
    EXPECT_EQ(ResMgr::state().lgame, nullptr);
    // The in-app bundle with "return 1" is still there, so reading 'downloaded' proves that the
    // document copy is preferred. It also shows that ReLoadLGame works when no script bundle is
    // loaded.
    writeScripts(doc, {{"init.lua", "return 'downloaded'"}});
    ASSERT_NE(ResMgr::ReLoadLGame("lgame"), nullptr);
    EXPECT_EQ(text(*ResMgr::GetLuaFile("init.lua")), "return 'downloaded'");
}

TEST_F(LGameScripts, GetLuaFileReadsScriptsFromTheBundle) {
    writeScripts(inApp, {{"ui/login/loginpanel.lua", "local M = {} return M"}});
    // LoadLGame is not called first: GetLuaFile loads the script bundle itself when none is held.
    const std::optional<base::Bytes> script = ResMgr::GetLuaFile("ui/login/loginpanel.lua");
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(text(*script), "local M = {} return M");
    EXPECT_EQ(console.count("Lua not found"), 0u);
}

TEST_F(LGameScripts, MissingScriptIsEmptyWithAnErrorExceptTheUtilityModule) {
    writeScripts(inApp, {{"init.lua", "return 1"}});
    struct Case {
        std::string path;
        std::size_t errors;
    };
    // With a script bundle, a missing script yields an engaged optional holding zero bytes, unlike
    // direct mode, which yields nullopt. Only the error line separates the rows: one for
    // net/network.lua, none for the configured utility module.
    for (const Case& c : {Case{"net/network.lua", 1}, Case{BuildSettings::Get("LuaUtilityModulePath"), 0}}) {
        SCOPED_TRACE(c.path);
        console.clear();
        const std::optional<base::Bytes> script = ResMgr::GetLuaFile(c.path);
        ASSERT_TRUE(script.has_value());
        EXPECT_TRUE(script->empty());
        EXPECT_EQ(console.count("Lua not found: " + c.path), c.errors);
    }
}

TEST_F(LGameScripts, ScriptBundleThatCannotBeReadIsAnError) {
    // No bundle has been written yet, so the file read itself fails. That failure must not stick,
    // because the next call has to pick up the file written in between.
    EXPECT_THROW(ResMgr::GetLuaFile("init.lua"), fs::filesystem_error);
    writeFile(inApp, "Bundles/Android/" + Util::MD5Path("lgame"), bytes("garbage"));
    try {
        ResMgr::GetLuaFile("init.lua");
        FAIL() << "no error for a script bundle that cannot be opened";
    } catch (const std::runtime_error& e) {
        // filesystem_error also derives from runtime_error and would land in this handler, so the
        // message is what tells an unreadable bundle from a missing file.
        EXPECT_NE(std::string(e.what()).find("\"lgame\" could not be opened"), std::string::npos) << e.what();
    }
    // "garbage" is 7 bytes long. The count is one because the first call failed before there were
    // any bytes to build a bundle from.
    EXPECT_EQ(console.count("Cannot create an asset bundle from 7 bytes"), 1u);
}

}  // namespace
