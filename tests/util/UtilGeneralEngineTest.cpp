// UtilGeneralEngineTest — the advertising identifier, multi-touch, sprites,
// materials and the click slot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Console.h"
#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "util/Util.h"

using engine::Engine;
using KSFramework::Util;

namespace {

// Drives Util's engine-facing helpers and its script slots, mostly through static calls that take
// no engine argument, so a test that needs an engine builds one on its stack first. Advertising-id
// requests only queue an answer, which the next engine step hands to the slot in Util::state().
// Sprite and material helpers return new shared objects and throw on bad input. The click slot
// lives in Util::scriptState(), which has a shorter life than Util::state().
TEST(UtilAdId, ArrivesForTheScriptEventOnALaterFrame) {
    Engine engine;
    engine.settings().advertisingIdentifier = "ad-42";
    std::vector<std::pair<std::string, std::uint64_t>> received;
    // Storing the frame count with the id shows when the answer came: the pair {"ad-42", 1} can
    // only be recorded during the first step, not inside the request.
    Util::state().AdIdReceived = [&](const std::string& id) { received.emplace_back(id, engine.frameCount()); };
    Util::GetDeviceAdId();
    EXPECT_TRUE(received.empty());
    engine.step(0.1);
    Util::state().AdIdReceived = nullptr;
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::pair<std::string, std::uint64_t>{"ad-42", 1}));

    Util::GetDeviceAdId();  // no receiver: the answer is dropped
    engine.step(0.1);
    EXPECT_EQ(received.size(), 1u);
}

// Both requests are made before a single step, so that step must deliver two answers. Each throw
// has to be caught separately: a single catch around the whole batch would leave calls at 1 and
// log one line.
TEST(UtilAdId, AFailingReceiverIsReportedAndEndsOnlyItsOwnAnswer) {
    Engine engine;
    base::ConsoleCapture console;
    int calls = 0;
    Util::state().AdIdReceived = [&](const std::string&) {
        ++calls;
        throw std::runtime_error("receiver broke");
    };
    Util::GetDeviceAdId();
    Util::GetDeviceAdId();
    EXPECT_NO_THROW(engine.step(0.1));
    EXPECT_EQ(calls, 2) << "the second answer still arrives";
    EXPECT_EQ(console.count("The advertising-id answer failed: receiver broke"), 2u);
}

TEST(UtilMultiTouch, SwitchesTheEngineSetting) {
    Engine engine;
    Util::SetMultiTouchEnabled(false);
    EXPECT_FALSE(engine.settings().multiTouchEnabled);
    Util::SetMultiTouchEnabled(true);
    EXPECT_TRUE(engine.settings().multiTouchEnabled);
}

TEST(UtilSpriteCreate, MakesASpriteOverTheRectangleWithItsPivot) {
    auto texture = std::make_shared<engine::Texture2D>("atlas", 64, 32);
    // Only a raw pointer goes in, yet the sprite's texture compares equal to the shared pointer
    // that owns it.
    const std::shared_ptr<engine::Sprite> sprite = Util::SpriteCreate(texture.get(), {16, 8, 48, 24}, {0.0f, 1.0f});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture(), texture);
    EXPECT_EQ(sprite->rect(), (engine::Rect{16, 8, 48, 24}));
    EXPECT_EQ(sprite->pivot, (engine::Vector2{0.0f, 1.0f}));
    // The full 64 by 32 rectangle is the limit case: edges lying exactly on the texture's border
    // are accepted.
    EXPECT_EQ(Util::SpriteCreate(texture.get(), {0, 0, 64, 32}, {0.5f, 0.5f})->rect().width, 64);
}

TEST(UtilSpriteCreate, ANullTextureOrARectangleOutsideItIsAnError) {
    auto texture = std::make_shared<engine::Texture2D>("atlas", 64, 32);
    EXPECT_THROW(Util::SpriteCreate(nullptr, {0, 0, 1, 1}, {}), std::invalid_argument);
    // The third case starts inside but ends at 60 + 8 = 68, past 64; the fourth ends at 30 + 4 =
    // 34, past 32. NAN compares false with everything, so a check written only as "greater than
    // the limit" would let it through.
    const engine::Rect outside[] = {{-1, 0, 4, 4}, {0, 0, 65, 4}, {60, 0, 8, 4}, {0, 30, 4, 4}, {0, 0, -2, 4},
                                    {0, 0, NAN, 4}};
    for (const engine::Rect& rect : outside) {
        SCOPED_TRACE(std::to_string(rect.x) + "," + std::to_string(rect.width));
        EXPECT_THROW(Util::SpriteCreate(texture.get(), rect, {}), std::invalid_argument);
    }
}

TEST(UtilGetNewMat, CopiesTheMaterialIntoANewOne) {
    engine::Material original("Skin");
    original.shader = engine::Shader::include("Unlit/Transparent");
    original.renderQueue = 3000;
    const std::shared_ptr<engine::Material> copy = Util::GetNewMat(&original);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), &original);
    EXPECT_EQ(copy->name(), "Skin");
    EXPECT_EQ(copy->shader, original.shader);
    EXPECT_EQ(copy->renderQueue, 3000);
    // Writing to the copy must leave the original at 3000, which rules out shared state behind two
    // distinct pointers.
    copy->renderQueue = 1000;
    EXPECT_EQ(original.renderQueue, 3000);
    EXPECT_THROW(Util::GetNewMat(nullptr), std::invalid_argument);
}

TEST(UtilClick, StoresWhatScriptsSet) {
    int calls = 0;
    Util::scriptState().Click = [&](ui::Object*, ui::Object*) { ++calls; };
    ASSERT_TRUE(Util::scriptState().Click);
    Util::scriptState().Click(nullptr, nullptr);
    EXPECT_EQ(calls, 1);
    Util::scriptState().Click = nullptr;
    EXPECT_FALSE(Util::scriptState().Click);
}

TEST(UtilClick, AScriptRestartDropsIt) {
    Util::scriptState().Click = [](ui::Object*, ui::Object*) {};
    Util::state().cachedMD5["kept"] = "over the restart";
    // Ending the generation clears the script state but keeps the memo, so a script callback does
    // not outlive its scripts while computed digests do.
    base::World::current().endGeneration();
    EXPECT_FALSE(Util::scriptState().Click);
    EXPECT_EQ(Util::state().cachedMD5.at("kept"), "over the restart");
}

}  // namespace
