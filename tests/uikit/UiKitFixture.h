// UiKitFixture — the toolkit with nothing added (the test's own client
// world): no packages, extensions, translations, timers or tweens, no
// stage; the fixture package
// "Main" (tests/fixtures/uikit/Main.uipackage) with an 8 x 8 red "logo"
// texture and a "click" sound, a running engine, and a Lua environment
// with the toolkit's glue for tests that need scripts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/ui/Component.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Package.h"
#include "support/UiToolkitState.h"

class UiKitFixture : public ::testing::Test {
protected:
    void SetUp() override { ui::RegisterGlue(lua); }

    static std::string fixture(const std::string& name) { return testing_support::readFixture("uikit/" + name); }
    static ui::Package::Assets mainAssets() { return testing_support::mainPackageAssets(); }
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
