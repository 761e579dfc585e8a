// GateConfigTest — the stage and config.json lookups against real in-app
// files, from C++ and from a script.
#include "net/GateConfig.h"

#include <gtest/gtest.h>

#include "base/World.h"
#include "boot/ScriptApi.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "support/TempDir.h"

namespace KSFramework {
namespace {

// Writes stage and config.json files into a temporary in-app directory and checks what
// GateConfig's static lookups make of them. The stage name selects one top-level object of the
// config, and the lookups return that object's values. Loaded data stays in static members, so a
// test that wants files read again must call reset first. The last test reads the same values
// through a Lua script.
const char* const kConfig = R"({
  "Develop": {"Gate": "http://dev-gate", "Hotupdate": "http://dev-files", "Port": 9000},
  "Release": {"Gate": "http://gate", "Hotupdate": "http://files"}
})";

class GateConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.settings().platform = engine::Platform::WindowsPlayer;
        engine.settings().inAppDataDirectory = (game.path() / "app").string();
    }
    // Drops what was loaded, so that the next lookup reads the files again,
    // as in a client world of its own.
    static void forget() { base::World::current().drop<GateConfig::State>(); }

    testing_support::TempDir game;
    engine::Engine engine;
};

TEST_F(GateConfigTest, WithoutAStageFileTheStageIsDevelop) {
    game.write("app/config.json", kConfig);
    EXPECT_EQ(GateConfig::GetStage(), "Develop");
    EXPECT_EQ(GateConfig::GateUrl(), "http://dev-gate");
    EXPECT_EQ(GateConfig::HotUpdateUrl(), "http://dev-files");
}

TEST_F(GateConfigTest, StageFileTextIsTrimmedAndSelectsTheStage) {
    for (const char* stage : {"Release\n", "  Release\r\n", "\tRelease \n\n"}) {
        SCOPED_TRACE(stage);
        forget();
        game.write("app/config.json", kConfig);
        game.write("app/stage", stage);
        EXPECT_EQ(GateConfig::GetStage(), "Release");
        EXPECT_EQ(GateConfig::GateUrl(), "http://gate");
    }
}

TEST_F(GateConfigTest, MissingKeysAndMissingStagesReadAsNull) {
    game.write("app/config.json", kConfig);
    EXPECT_EQ(GateConfig::GetValue("Nothing"), std::nullopt);
    // The key is spelled with a lower-case u; other spellings are other keys.
    EXPECT_EQ(GateConfig::GetValue("HotUpdate"), std::nullopt);
    // A non-string value comes back in its JSON text form.
    EXPECT_EQ(GateConfig::GetValue("Port"), "9000");

    forget();
    game.write("app/stage", "Staging");
    EXPECT_EQ(GateConfig::GetStage(), "Staging");
    EXPECT_EQ(GateConfig::Config(), nullptr);
    EXPECT_EQ(GateConfig::GateUrl(), std::nullopt);
    EXPECT_EQ(GateConfig::GetValue("Gate"), std::nullopt);
}

TEST_F(GateConfigTest, FilesAreReadOncePerClient) {
    game.write("app/config.json", kConfig);
    EXPECT_EQ(GateConfig::GateUrl(), "http://dev-gate");
    game.write("app/config.json", R"({"Develop": {"Gate": "http://changed"}})");
    game.write("app/stage", "Release");
    EXPECT_EQ(GateConfig::GateUrl(), "http://dev-gate");
    EXPECT_EQ(GateConfig::GetStage(), "Develop");
}

TEST_F(GateConfigTest, AMalformedOrMissingConfigFailsAndLoadsNothing) {
    EXPECT_ANY_THROW(GateConfig::LoadFromJson());
    EXPECT_FALSE(GateConfig::state().ins);
    game.write("app/config.json", "{\"Develop\": ");
    EXPECT_THROW(GateConfig::LoadFromJson(), std::runtime_error);
    EXPECT_FALSE(GateConfig::state().ins);
    game.write("app/config.json", kConfig);
    EXPECT_EQ(GateConfig::GateUrl(), "http://dev-gate");
}

// Written back as JSON text for scripts, a config nested this deep would
// overflow the stack; it is refused as it is read.
TEST_F(GateConfigTest, AConfigNestedTooDeepFailsNamingTheFile) {
    game.write("app/config.json", R"({"Develop": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    lua::Env env;
    ScriptApi::RegisterAll(env);
    try {
        env.run("return KSFramework.GateConfig.LoadFromJson()", "gate");
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("config.json nests arrays and objects deeper than"), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(GateConfig::state().ins);
}

TEST_F(GateConfigTest, ScriptsReadTheSameValues) {
    game.write("app/config.json", kConfig);
    game.write("app/stage", "Release\n");
    lua::Env env;
    ScriptApi::RegisterAll(env);
    const lua::Results results = env.run(R"(
        local G = KSFramework.GateConfig
        return G.GetStage(), G.GateUrl(), G.GetValue("Missing"), G.Config(), G.Stage
    )", "gate");
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].asString(), "Release");
    EXPECT_EQ(results[1].asString(), "http://gate");
    // An empty optional reaches the script as nil.
    EXPECT_TRUE(results[2].isNil());
    // The config crosses into Lua as JSON text. Both sides are parsed so that spacing and key
    // order do not matter.
    EXPECT_EQ(nlohmann::json::parse(results[3].asString()), nlohmann::json::parse(kConfig)["Release"]);
    // reset had set Stage to "Develop", so this shows that looking up the stage also stores it in
    // the field.
    EXPECT_EQ(results[4].asString(), "Release");
}

}  // namespace
}  // namespace KSFramework
