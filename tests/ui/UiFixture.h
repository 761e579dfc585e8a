// UiFixture — the host's UI classes over a clean toolkit: a running editor
// engine whose working directory holds the window scripts of
// tests/fixtures/ui under Product/Lua/, a fresh Lua environment, the
// toolkit's package "Main" (tests/fixtures/uikit/Main.uipackage) added with
// an 8 x 8 red "logo" and a "click" sound, and the console recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Console.h"
#include "boot/ScriptApi.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "resources/KResourceModule.h"
#include "script/LuaModule.h"
#include "support/TempDir.h"
#include "support/UiToolkitState.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(KS_FIXTURES "/ui", game.path(), std::filesystem::copy_options::recursive);
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(game.path());
        engine.settings().platform = engine::Platform::MacEditor;
        KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
        ui::Package::addPackage(readFixture("uikit/Main.uipackage"), mainAssets());
        eval("calls = {}");
        console.clear();
    }
    void TearDown() override { std::filesystem::current_path(previousDirectory); }

    static std::string readFixture(const std::string& relative) { return testing_support::readFixture(relative); }
    static ui::Package::Assets mainAssets() { return testing_support::mainPackageAssets(); }

    static lua::Env& env() { return *KSFramework::LuaModule::Instance().luaEnv(); }
    static lua::Value eval(const std::string& code) {
        const lua::Results results = env().run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }
    static std::vector<std::string> calls() {
        std::vector<std::string> texts;
        const lua::Table list = env().globals().get("calls").asTable();
        for (std::size_t i = 1; i <= list.length(); ++i) texts.push_back(list.get(lua_Integer(i)).asString());
        return texts;
    }
    static void clearCalls() { eval("calls = {}"); }

    engine::Engine engine;
    testing_support::TempDir game;
    base::ConsoleCapture console;
    std::filesystem::path previousDirectory;
};
