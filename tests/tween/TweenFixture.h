// TweenFixture — a running engine with no tweens and default settings (the
// test's own client world), a frame of 1/30 s, and a Lua environment with
// the library's glue.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/tween/Glue.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSettings.h"

class TweenFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 30;

protected:
    void SetUp() override { tween::RegisterGlue(lua); }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.step(kFrame);
    }
    lua::Value eval(const std::string& code) {
        const lua::Results results = lua.run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }

    engine::Engine engine;
    lua::Env lua;
};
