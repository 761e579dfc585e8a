// RestartFixture — a packed game for the restart: the boot scene of a
// shipped client (the boot object with Main and NetworkManager, the audio
// manager's object) on a Windows player whose in-app files are packed
// from tests/fixtures/restart, and a way to "download" a newer copy of the
// game into the document directory.
#pragma once

#include <filesystem>
#include <string>

#include "BootFixture.h"
#include "audio/AudioManager.h"
#include "net/NetworkManager.h"
#include "pack/BundlePacker.h"
#include "support/UiToolkitState.h"

class RestartFixture : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        std::filesystem::copy(KS_FIXTURES "/restart/Product", source(), std::filesystem::copy_options::recursive);
        KSFramework::BundlePacker::pack(source(), game.path() / "packed", packing());
        engine::Settings& settings = engine.settings();
        settings.platform = engine::Platform::WindowsPlayer;
        settings.inAppDataDirectory = (game.path() / "packed").string();
    }
    std::filesystem::path source() const { return game.path() / "source"; }

    // The boot scene, started by one frame.
    void bootGame() {
        engine.createObject("Audio")->addComponent<KSFramework::AudioManager>();
        bootObject = engine.createObject("Boot");
        main = bootObject->addComponent<KSFramework::Main>();
        bootObject->addComponent<KSFramework::NetworkManager>();
        frames(1);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(1.0 / 30.0);
    }

    // What a finished download leaves: version 1.0.1 of the game, whose
    // scripts say "v2" and whose notes differ, packed into the document
    // directory.
    void downloadVersion2() {
        game.write("source/version.txt", "1.0.1");
        game.write("source/Lua/Version.lua", "return \"v2\"\n");
        game.write("source/data/notes.txt", "notes of v2\n");
        KSFramework::BundlePacker::pack(source(), documents.path(), packing());
    }

    static KSFramework::BundlePacker::Options packing() {
        return {.platform = std::string(KSFramework::KResourceModule::PlatformName_Windows)};
    }
};
