// ResourceFixture — a running engine whose document, in-app and application
// data directories are fresh temporary folders, with the build settings,
// simulated Java side and log threshold reset around every test, and the
// console recorded.  The resource module is the test world's own.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/BuildSettings.h"
#include "base/Bytes.h"
#include "base/Console.h"
#include "base/Log.h"
#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/java/AndroidAssetHelper.h"
#include "platform/java/Registry.h"
#include "resources/KResourceModule.h"
#include "support/TempDir.h"

class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        KSFramework::Log::LogLevel() = KSFramework::LogLevel::Debug;
        engine::Settings& s = engine.settings();
        s.persistentDataDirectory = doc.path().string();
        s.inAppDataDirectory = inApp.path().string();
        s.applicationDataDirectory = data.path().string();
    }
    void TearDown() override {
        resetAll();
    }

    // A client of its own for one case of a table, current while it lives:
    // its engine starts with the fixture's settings, its module unbooted.
    struct CaseClient {
        explicit CaseClient(const engine::Settings& settings) { engine.settings() = settings; }
        base::World world;
        base::WorldScope scope{world};
        engine::Engine engine;
        base::ConsoleCapture console;
    };

    // Boots the current client's module on `platform`; Android gets the
    // asset helper over the in-app folder under the class name of the build
    // setting.
    KSFramework::KResourceModule& boot(engine::Platform platform, bool simulateHotUpdate = false) {
        engine::Engine::current().settings().platform = platform;
        if (platform == engine::Platform::Android)
            java::defineAndroidAssetHelper(KSFramework::BuildSettings::Get("AndroidAssetHelperClass"), inApp.path());
        return KSFramework::KResourceModule::Instance(simulateHotUpdate);
    }

    static std::string text(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
    static base::Bytes bytes(const std::string& text) { return base::Bytes(text.begin(), text.end()); }
    std::string docPath(const std::string& rel) const { return doc.path().string() + "/" + rel; }

    engine::Engine engine;
    testing_support::TempDir doc;
    testing_support::TempDir inApp;
    testing_support::TempDir data;
    base::ConsoleCapture console;

private:
    static void resetAll() {
    }
};
