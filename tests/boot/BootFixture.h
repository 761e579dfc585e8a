// BootFixture — a game directory for the boot component: the Lua fixtures
// under Product/Lua/ (read directly, as in the editor), in-app files with a
// version file, a stage file and an empty bundle manifest, and a running
// editor engine whose working directory is the game, in the test's fresh
// client world; the console is recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "base/Log.h"
#include "boot/KSGame.h"
#include "boot/Main.h"
#include "boot/ScriptApi.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/Engine.h"
#include "platform/java/CrashAgent.h"
#include "platform/java/Registry.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Root.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "script/LuaBehaviour.h"
#include "script/LuaModule.h"
#include "script/XLuaEvent.h"
#include "support/TempDir.h"

class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(KS_FIXTURES "/boot", game.path(), std::filesystem::copy_options::recursive);
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(game.path());

        engine::Settings& settings = engine.settings();
        settings.platform = engine::Platform::MacEditor;
        settings.applicationDataDirectory = game.path().string();
        settings.inAppDataDirectory = (game.path() / "app").string();
        settings.persistentDataDirectory = documents.path().string();
        engine.setTargetFrameRate(60);

        game.write("app/version.txt", "1.0.0");
        game.write("app/stage", "Develop");
        engine::AssetBundleManifest manifest;
        engine::BundleWriter writer;
        writer.addManifest(manifest);
        const base::Bytes bundle = writer.build();
        game.write("app/Bundles/Android/Android", std::string(bundle.begin(), bundle.end()));

        KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
        java::defineCrashAgent(KSFramework::BuildSettings::Get("CrashReportClass"));
        console.clear();
    }
    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    // Puts Main on a new boot object and runs the frame that starts it.
    KSFramework::Main* boot() {
        bootObject = engine.createObject("Boot");
        main = bootObject->addComponent<KSFramework::Main>();
        engine.step(1.0 / 30.0);
        return main;
    }

    static lua::Value eval(const std::string& code) {
        const lua::Results results = KSFramework::LuaModule::Instance().luaEnv()->run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }

    engine::Engine engine;
    testing_support::TempDir game;
    testing_support::TempDir documents;
    base::ConsoleCapture console;
    std::filesystem::path previousDirectory;
    engine::SceneObject* bootObject = nullptr;
    KSFramework::Main* main = nullptr;
};
