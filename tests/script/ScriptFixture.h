// ScriptFixture — a running editor engine whose working directory is a
// fresh game directory holding the Lua fixtures under Product/Lua/ (read
// directly, as the editor reads sources), a fresh Lua environment, no script
// events, empty behaviour registries, and the console recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Console.h"
#include "base/Log.h"
#include "boot/ScriptApi.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/lua/Value.h"
#include "resources/KResourceModule.h"
#include "script/LuaBehaviour.h"
#include "script/LuaModule.h"
#include "script/XLuaEvent.h"
#include "support/TempDir.h"

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(KS_FIXTURES "/script", game.path(), std::filesystem::copy_options::recursive);
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(game.path());
        engine.settings().platform = engine::Platform::MacEditor;
        KSFramework::Log::LogLevel() = KSFramework::LogLevel::Debug;
        KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
        KSFramework::LuaModule::Instance();
        console.clear();
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
    }


    static KSFramework::LuaModule& module() { return KSFramework::LuaModule::Instance(); }
    static lua::Env& env() { return *module().luaEnv(); }
    // The first result of a chunk, or nil.
    static lua::Value eval(const std::string& code) {
        const lua::Results results = env().run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }
    // The global list "calls" that the probe scripts append to.
    static std::vector<std::string> calls() {
        std::vector<std::string> texts;
        const lua::Value list = env().globals().get("calls");
        if (list.isNil()) return texts;
        const lua::Table table = list.asTable();
        for (std::size_t i = 1; i <= table.length(); ++i)
            texts.push_back(table.get(static_cast<lua_Integer>(i)).asString());
        return texts;
    }
    static void clearCalls() { eval("calls = {}"); }

    void writeScript(const std::string& relative, const std::string& source) const {
        game.write("Product/Lua/" + relative, source);
    }
    void frame() { engine.step(1.0 / 30.0); }

    engine::Engine engine;
    testing_support::TempDir game;
    base::ConsoleCapture console;
    std::filesystem::path previousDirectory;
};
