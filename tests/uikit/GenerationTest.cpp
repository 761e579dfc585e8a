// GenerationTest — what the end of the script generation ends: its timers
// and tweens, also from inside one of their callbacks, while those made
// afterwards run; the stage, packages, fonts, translations, extensions and
// content scale are the client's and stay.
#include <gtest/gtest.h>

#include "UiKitFixture.h"
#include "base/World.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Timers.h"
#include "platform/ui/Translations.h"
#include "platform/ui/Tweens.h"

namespace {

using GenerationTest = UiKitFixture;

// Steps the timers and tweens by hand through their update() functions and ends the script
// generation between those steps or from within a callback. Counters in Lua or C++ show which
// callbacks ran, while Timers::count() and Tweens::running() show what is still registered. The
// last test sets up toolkit state that belongs to the client and checks that it is still there
// after the generation ends.
TEST_F(GenerationTest, TheEndOfTheGenerationEndsItsTimersAndTweens) {
    eval(R"(
        old, new, value = 0, 0, 0
        UI.Timers.Add(0, 0, function() old = old + 1 end)
        UI.Tweens.To(0, 10, 10):OnUpdate(function() old = old + 1 end)
    )");
    ui::Timers::update(0.1);
    ui::Tweens::update(0.1);
    // One run of the timer and one of the tween make 2. The test stops here if they did not run,
    // because the later check that old stays at 2 would then prove nothing.
    ASSERT_EQ(eval("return old").asInteger(), 2);
    base::World::current().endGeneration();
    eval(R"(
        UI.Timers.Add(0, 0, function() new = new + 1 end)
        UI.Tweens.To(0, 10, 10):OnUpdate(function(v) value = v end)
    )");
    for (int frame = 1; frame <= 3; ++frame) {
        ui::Timers::update(1);
        ui::Tweens::update(1);
        EXPECT_EQ(eval("return new").asInteger(), frame) << "the new generation's timer";
        // The tween goes from 0 to 10 in 10 seconds and each step adds one second, so its value
        // equals the frame number: 1, 2, 3.
        EXPECT_FLOAT_EQ(eval("return value").asNumber(), float(frame)) << "a tween started after the end";
    }
    EXPECT_EQ(eval("return old").asInteger(), 2) << "the old generation's timer and tween never ran again";
    // The timer repeats without end and the tween has 7 of its 10 seconds left, so exactly one of
    // each remains, both from the new generation.
    EXPECT_EQ(ui::Timers::count(), 1u);
    EXPECT_EQ(ui::Tweens::running(), 1u);
}

TEST_F(GenerationTest, ACallbackThatEndsTheGenerationStopsTheRestOfTheStep) {
    int later = 0;
    // This timer was added first and so runs first. The one added next is due in the same update,
    // but it belongs to the generation that has just ended and must be skipped.
    ui::Timers::add(0, 0, [] { base::World::current().endGeneration(); });
    ui::Timers::add(0, 0, [&] { ++later; });
    ui::Tweens::to(0, 1, 10)->onUpdate([](float) { base::World::current().endGeneration(); });
    ui::Tweens::to(0, 1, 10)->onUpdate([&](float) { ++later; });
    ui::Timers::update(0.1);
    EXPECT_EQ(ui::Timers::count(), 0u);
    ui::Tweens::update(0.1);
    EXPECT_EQ(ui::Tweens::running(), 0u);
    EXPECT_EQ(later, 0) << "what came after the end belonged to the ended generation";
    const auto id = ui::Timers::add(0, 1, [&] { ++later; });
    ui::Timers::update(0.1);
    EXPECT_EQ(later, 1) << "the new generation's timers run";
    // A repeat count of 1 removes the timer after its single run, so its id is already unknown
    // here.
    EXPECT_FALSE(ui::Timers::exists(id));
}

TEST_F(GenerationTest, TheClientsToolkitOutlivesTheGeneration) {
    addMain();
    ui::Stage::instantiate();
    // The address is kept so that the check below can tell the same root from a new one made in
    // its place.
    ui::Root* root = &ui::Stage::instance().root();
    ui::Fonts::registerFont(std::make_shared<ui::Font>(ui::Font{"Title", "/nowhere.ttf"}));
    ui::Translations::setStringsSource("<resources><string name=\"ab-cd\">kept</string></resources>");
    ui::ObjectFactory::setLoaderExtension<ui::Loader>();
    ui::Root::setContentScaleFactor(540, 960, ui::ScreenMatchMode::MatchWidth);
    base::World::current().endGeneration();
    ASSERT_TRUE(ui::Stage::hasInstance());
    EXPECT_EQ(&ui::Stage::instance().root(), root);
    EXPECT_NE(ui::Package::getByName("Main"), nullptr);
    EXPECT_NE(ui::Fonts::getFont("Title"), nullptr);
    // The name "ab-cd" in the source is looked up by its two halves around the hyphen. The pointer
    // is asserted first because the next line dereferences it.
    ASSERT_NE(ui::Translations::lookup("ab", "cd"), nullptr);
    EXPECT_EQ(*ui::Translations::lookup("ab", "cd"), "kept");
    EXPECT_TRUE(ui::ObjectFactory::loaderExtension().has_value());
    ASSERT_TRUE(ui::Root::contentScale().has_value());
    EXPECT_EQ(ui::Root::contentScale()->designWidth, 540);
}

}  // namespace
