// UiKitFixture — the toolkit with nothing added: no packages, extensions,
// translations, timers or tweens, no stage; the fixture package
// "Main" (tests/fixtures/uikit/Main.uipackage) with an 8 x 8 red "logo"
// texture and a "click" sound, a running engine, and a Lua environment
// with the toolkit's glue for tests that need scripts.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/ui/Button.h"
#include "platform/ui/Glue.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Tweens.h"

class UiKitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        ui::RegisterGlue(lua);
    }
    void TearDown() override { reset(); }

    static void reset() {
        ui::Stage::dispose();
        ui::Stage::setRestarting(false);
        ui::Package::removeAllPackages();
        ui::ObjectFactory::clear();
        ui::Translations::clear();
        ui::Timers::clear();
        ui::Tweens::clean();
        ui::TextInput::disposeCaret();
        ui::Root::resetForTests();
        ui::Button::PlayPackageSound = nullptr;
        ui::Button::PlayNamedSound = nullptr;
    }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(KS_FIXTURES "/uikit/") + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static ui::Package::Assets mainAssets() {
        ui::Package::Assets assets;
        base::Bytes red;
        for (int i = 0; i < 64; ++i) red.insert(red.end(), {255, 0, 0, 255});
        assets.textures.emplace("logo", std::make_shared<engine::Texture2D>("logo", 8, 8, red));
        assets.clips.emplace("click", std::make_shared<engine::AudioClip>("click", 8000, 1, std::vector<float>(80, 0.f)));
        return assets;
    }
    static ui::Package* addMain() { return ui::Package::addPackage(fixture("Main.uipackage"), mainAssets()); }

    template <class T = ui::Component>
    static std::shared_ptr<T> create(const std::string& resource, const std::string& package = "Main") {
        auto made = std::dynamic_pointer_cast<T>(ui::Package::createObject(package, resource));
        EXPECT_NE(made, nullptr) << resource;
        return made;
    }

    lua::Value eval(const std::string& code) {
        const lua::Results results = lua.run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }

    engine::Engine engine;
    lua::Env lua;
};
