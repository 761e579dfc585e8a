// KSGameTest — the game component on a booted editor game: the environment
// report of development builds before "Init", the creation step's set-up
// with a failing "Init", one pool manager and one atlas handler across
// successive components, and atlas requests answered from real "uiatlas/"
// bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BootFixture.h"
#include "engine/BundleTestFiles.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteAtlasRequests.h"
#include "platform/lua/Error.h"
#include "pools/ObjectPoolManager.h"

namespace {

using engine::SpriteAtlas;
using engine::SpriteAtlasRequests;
using KSFramework::KSGame;
using KSFramework::ObjectPoolManager;

// The message of a log line "[HH:mm:ss.ffff]message\n\n".
std::string messageOf(const std::string& line) {
    // Cuts after the first ']' alone, so brackets inside the message stay:
    // "[12:00:00.0000]a[1]\n\n" gives "a[1]". A line without ']' is kept whole, because npos + 1
    // wraps round to 0.
    std::string message = line.substr(line.find(']') + 1);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return message;
}

class KSGameTest : public BootFixture {
protected:
    // Boots, enters the game and runs the frame in which it started.
    KSGame* enterGame() {
        boot();
        main->GotoGame();
        engine.step(1.0 / 30.0);
        return bootObject->getComponent<KSGame>();
    }
    // The atlas bundle file "uiatlas/<key>" the game reads its atlases from.
    void writeAtlasBundle(const std::string& key, const engine::BundleWriter& writer) {
        // The key becomes the file name unchanged. The game looks for lower-cased names, so pass
        // the key in lower case.
        const base::Bytes bytes = writer.build();
        game.write("app/Bundles/Android/uiatlas/" + key, std::string(bytes.begin(), bytes.end()));
    }
    // The atlas "common" with the sprites "left" and "right".
    static engine::BundleWriter commonAtlas() {
        engine::BundleWriter writer;
        // The picture is 8 by 4 pixels; the two 4 by 4 sprites split it into halves that do not
        // overlap.
        writer.addSpriteAtlas("common", bundle_test::png(8, 4),
                              {{"left", engine::Rect{0, 0, 4, 4}}, {"right", engine::Rect{4, 0, 4, 4}}});
        return writer;
    }
    // The message of the error a request throws, or "" when it throws none.
    static std::string requestError(const std::string& atlasName) {
        // Relies on the load running inside the request call, so that its error comes out here. An
        // empty result says only that nothing was thrown, not that an atlas was delivered; other
        // kinds of exception pass through to the test.
        bool delivered = false;
        try {
            SpriteAtlasRequests::request(atlasName, [&](const std::shared_ptr<SpriteAtlas>&) { delivered = true; });
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(delivered) << "a failed load delivers nothing";
            return error.what();
        }
        return "";
    }
    // Requests the atlas; what was delivered, one entry per delivery.
    static std::vector<std::shared_ptr<SpriteAtlas>> request(const std::string& atlasName) {
        // The callback writes to this local, so deliveries must come before request returns. An
        // empty list means that no handler answered, whereas one null entry means that a handler
        // answered without an atlas.
        std::vector<std::shared_ptr<SpriteAtlas>> delivered;
        SpriteAtlasRequests::request(atlasName, [&](const std::shared_ptr<SpriteAtlas>& atlas) {
            delivered.push_back(atlas);
        });
        return delivered;
    }
    // Drops the time stamps, which differ from run to run, so that whole lists of messages can be
    // compared.
    std::vector<std::string> messages() const {
        std::vector<std::string> all;
        for (const base::ConsoleMessage& message : console.messages()) all.push_back(messageOf(message.text));
        return all;
    }
};

TEST_F(KSGameTest, AReleaseBuildReportsNothing) {
    enterGame();
    EXPECT_EQ(console.count("Init runs"), 1u);
    // The fixture runs as the editor, whose log threshold is Debug even in a release build, so
    // these lines are missing because they were not written, not because they were filtered out.
    EXPECT_EQ(console.count("Application."), 0u);
    EXPECT_EQ(console.count("SystemInfo."), 0u);
    EXPECT_EQ(console.count(std::string(84, '=')), 0u);
}

TEST_F(KSGameTest, ADevelopmentBuildReportsItsEnvironmentBeforeInit) {
    engine::Settings& settings = engine.settings();
    settings.developmentBuild = true;
    // This folder is never created, which gives the report one path with WritePermission False
    // beside the two that are True.
    settings.temporaryCacheDirectory = (game.path() / "no such cache").string();
    // Counts the direct entries of a folder, without going into subfolders.
    const auto filesIn = [](const std::filesystem::path& folder) {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
    };
    const auto inAppFiles = filesIn(settings.inAppDataDirectory);
    const auto documentFiles = filesIn(settings.persistentDataDirectory);
    boot();
    // Removes what the boot wrote, so that the list below can be matched exactly.
    console.clear();
    main->GotoGame();

    const std::string separator(84, '=');
    const std::vector<std::string> expected = {
        separator,
        "Application.platform = MacEditor",
        "Application.dataPath = " + settings.applicationDataDirectory,
        "Application.streamingAssetsPath = " + settings.inAppDataDirectory + " , WritePermission: True",
        "Application.persistentDataPath = " + settings.persistentDataDirectory + " , WritePermission: True",
        "Application.temporaryCachePath = " + settings.temporaryCacheDirectory + " , WritePermission: False",
        "Application.engineVersion = " + settings.engineVersion,
        "SystemInfo.deviceModel = " + settings.deviceModel,
        "SystemInfo.deviceUniqueIdentifier = " + settings.deviceUniqueIdentifier,
        "SystemInfo.graphicsDeviceVersion = " + settings.graphicsDeviceVersion,
        separator,
        "Init runs",
    };
    // Comparing the complete list also fixes the order and shows that no other line comes between
    // the report and Init.
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(filesIn(settings.inAppDataDirectory), inAppFiles) << "the write test leaves no file behind";
    EXPECT_EQ(filesIn(settings.persistentDataDirectory), documentFiles) << "the write test leaves no file behind";
}

TEST_F(KSGameTest, EverythingIsInPlaceBeforeInitRuns) {
    writeAtlasBundle("common", commonAtlas());
    boot();
    lua::Env* env = KSFramework::LuaModule::Instance().luaEnv();
    // With this entry in the data cache the script's Init raises an error. The set-up that comes
    // before Init can then be examined without anything Init would have added.
    main->SetData("init", "fail");
    EXPECT_THROW(main->GotoGame(), lua::Error) << "the error of Init leaves the creation step";

    // The component stays on the boot object although GotoGame threw, so its creation had got as
    // far as the parts checked here.
    KSGame* component = bootObject->getComponent<KSGame>();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(KSGame::state().Instance.get(), component);
    EXPECT_EQ(KSFramework::LuaModule::Instance().luaEnv(), env) << "a live environment is kept";
    ObjectPoolManager* pools = bootObject->getComponent<ObjectPoolManager>();
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(ObjectPoolManager::state().Instance.get(), pools);
    // A request without a handler would give an empty list, so one entry proves that the handler
    // was registered before Init ran.
    EXPECT_EQ(request("common").size(), 1u) << "the atlas handler answers";
    EXPECT_EQ(console.count("Init runs"), 0u);

    engine.unloadScene();
    EXPECT_FALSE(bootObject->destroyed()) << "the boot object survives scene loads";
}

TEST_F(KSGameTest, ASecondComponentAddsNoSecondPoolManagerNorASecondAtlasHandler) {
    writeAtlasBundle("common", commonAtlas());
    KSGame* first = enterGame();
    ASSERT_NE(first, nullptr);
    ObjectPoolManager* pools = bootObject->getComponent<ObjectPoolManager>();
    ASSERT_NE(pools, nullptr);
    EXPECT_EQ(request("common").size(), 1u);

    // As a restart does: the component goes at the end of the frame, the
    // Lua environment is made afresh, and the next GotoGame adds a new
    // component to the same object.
    engine.destroy(first);
    engine.step(1.0 / 30.0);
    KSFramework::LuaModule::ReCreate();
    // Destroying the component has to take its atlas handler away as well. If it stayed, the next
    // component would add a second one and the request further down would be answered twice.
    EXPECT_TRUE(request("common").empty()) << "the destroyed component no longer answers";
    main->GotoGame();
    KSGame* second = bootObject->getComponent<KSGame>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(KSGame::state().Instance.get(), second);
    // The pool manager is not destroyed with the game component. The second component finds the
    // one on the boot object and keeps it, which the pointer comparison confirms.
    EXPECT_EQ(bootObject->getComponents<ObjectPoolManager>().size(), 1u);
    EXPECT_EQ(bootObject->getComponent<ObjectPoolManager>(), pools);
    EXPECT_EQ(request("common").size(), 1u) << "one answer per request, from the live component";
    EXPECT_EQ(console.count("Init runs"), 2u);
}

TEST_F(KSGameTest, AtlasesComeFromTheLowerCasedUiatlasBundle) {
    writeAtlasBundle("common", commonAtlas());
    enterGame();

    // The request mixes upper and lower case while the file is "uiatlas/common"; the loaded bundle
    // is listed under the lower-cased name as well.
    const auto delivered = request("CoMmon");
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_NE(delivered.front(), nullptr);
    EXPECT_EQ(delivered.front()->name(), "common");
    EXPECT_NE(delivered.front()->getSprite("right"), nullptr);
    EXPECT_TRUE(KSFramework::ResMgr::state().LoadedBundles->contains("uiatlas/common"));
    // Compares pointers: a bundle loaded a second time would give a different atlas object.
    EXPECT_EQ(request("common").front(), delivered.front()) << "the cached bundle hands out the same atlas";
}

TEST_F(KSGameTest, AtlasBundlesThatLackTheAtlasOrCannotBeRead) {
    // Three ways to fail, with two outcomes. A readable bundle that lacks the atlas is answered
    // with null, while an unreadable file and an absent one make the request throw an error that
    // names the bundle.
    engine::BundleWriter texts;
    texts.addText("notes", "no atlas");
    writeAtlasBundle("notes", texts);
    game.write("app/Bundles/Android/uiatlas/broken", "not a bundle");
    enterGame();

    const auto lacking = request("Notes");
    // Has to stop the test when it fails, since front() on an empty vector is undefined.
    ASSERT_EQ(lacking.size(), 1u);
    EXPECT_EQ(lacking.front(), nullptr) << "a bundle without the atlas delivers nothing";

    EXPECT_NE(requestError("Broken").find("\"uiatlas/broken\" could not be opened"), std::string::npos);
    EXPECT_NE(requestError("Missing").find("uiatlas/missing"), std::string::npos);
}

}  // namespace
