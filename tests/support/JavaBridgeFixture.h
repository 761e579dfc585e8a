// JavaBridgeFixture — a running engine with the simulated platform Java
// side defined under the build settings' class names (test credentials
// set), Java's calls into the host delivered by the engine, and a fresh Lua
// environment whose script events are recorded: events() is the text
// "Name(arg,arg)\n" of every recorded event, in order.  Statics of the
// bridge classes start and end at their initial values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "boot/ScriptApi.h"
#include "notify/LocalNotification.h"
#include "notify/NotifyMgr.h"
#include "platform/engine/Engine.h"
#include "platform/java/PlatformClasses.h"
#include "platform/java/Registry.h"
#include "platform/lua/Env.h"
#include "platform/lua/Value.h"
#include "script/LuaModule.h"
#include "script/XLuaEvent.h"
#include "sdk/BuglyTool.h"
#include "sdk/CustomerSupport.h"
#include "sdk/InitSdk.h"
#include "sdk/SdkModel.h"
#include "ui/CustomInput.h"

class JavaBridgeFixture : public ::testing::Test {
protected:
    static constexpr const char* kAppKey = "VELKARION_app_0123456789abcdef0123456789abcdef";
    static constexpr const char* kDomain = "support.invalid";
    static constexpr const char* kAppId = "VELKARION_platform_01234567-89ab-cdef-0123-456789abcdef";
    static constexpr const char* kCrashAppId = "0123456789";

    void SetUp() override {
        using KSFramework::BuildSettings;
        BuildSettings::Set("SupportAppKey", kAppKey);
        BuildSettings::Set("SupportDomain", kDomain);
        BuildSettings::Set("SupportAppId", kAppId);
        BuildSettings::Set("CrashReportAppId", kCrashAppId);
        engine.settings().screenWidth = 750;
        engine.settings().screenHeight = 1334;
        java::definePlatformClasses(engine.settings().screenWidth, engine.settings().screenHeight);
        java::Registry::setMessenger([this](const std::string& object, const std::string& method,
                                            const std::string& arg) { engine.postMessage(object, method, arg); });
        KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
        run("events = ''");
        console.clear();
    }

    lua::Env& lua() { return *KSFramework::LuaModule::Instance().luaEnv(); }
    lua::Value run(const std::string& code) {
        const lua::Results results = lua().run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }
    // Records the named script events from now on.
    void recordEvents(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            run("KSFramework.XLuaEvent.AddEvent('" + name + "', function(...) events = events .. '" + name +
                "(' .. table.concat({...}, ',') .. ')\\n' end)");
    }
    std::string events() { return run("return events").asString(); }
    // The recorded Java calls to members of that name.
    static std::vector<java::Call> calls(const std::string& name) { return java::Registry::callsTo(name); }
    // One frame: by-name deliveries posted so far arrive in it.
    void frame() { engine.step(1.0 / 30.0); }

    engine::Engine engine;
    base::ConsoleCapture console;
};
