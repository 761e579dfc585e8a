/*
 * Drives real engines and checks the frame clock, fixed steps, run loop, scene teardown and
 * settings. Probe components append entries such as "A.fixedUpdate" to a Journal, and their
 * Actions callbacks let a test run its own code in the middle of a frame or a teardown. The clock
 * tests pass chosen deltas to step, so their results don't depend on the speed of the machine. A
 * second Engine cannot be built while one lives, so a test that needs two puts them in separate
 * scopes. Journals are declared before the engine because probes still write to them while the
 * engine is being destroyed.
 */
#include "Probe.h"

#include "base/Console.h"
#include "platform/engine/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using base::ConsoleCapture;
using engine::Engine;
using engine::Pace;
using engine::Platform;
using engine::Ref;
using engine::RunOptions;
using engine::SceneObject;
using engine_test::Journal;
using engine_test::Probe;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(EngineCurrent, ExactlyOneEngineIsCurrentWhileItLives) {
    EXPECT_FALSE(Engine::hasCurrent());
    EXPECT_THROW(Engine::current(), std::logic_error);
    {
        Engine engine;
        EXPECT_EQ(&Engine::current(), &engine);
        // The constructor throws, so no destructor runs for second. The check below then shows
        // that the failed attempt did not displace the first engine.
        EXPECT_THROW(Engine second, std::logic_error);
        EXPECT_EQ(&Engine::current(), &engine);
    }
    EXPECT_FALSE(Engine::hasCurrent());
    Engine next;
    EXPECT_EQ(&Engine::current(), &next);
}

// The destroy callback runs from inside the Engine destructor, so what it writes to must be
// declared outside the inner block. Component teardown code may therefore still use
// Engine::current().
TEST(EngineCurrent, DestroyingTheEngineDestroysTheSceneWhileItIsStillCurrent) {
    Journal journal;
    bool engineWasCurrent = false;
    {
        Engine engine;
        SceneObject* root = engine.createObject("root");
        root->addComponent<Probe>(journal, "R", Probe::Actions{.destroy = [&](Probe&) {
                                      engineWasCurrent = Engine::hasCurrent();
                                  }});
        root->createChild("child")->addComponent<Probe>(journal, "C");
        // Drops what the probes logged while being attached, leaving just the teardown entries:
        // parent first, then child.
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("R.onDestroy", "C.onDestroy"));
    EXPECT_TRUE(engineWasCurrent);
}

TEST(EngineTime, FramesAdvanceTheVirtualClock) {
    Engine engine;
    EXPECT_EQ(engine.frameCount(), 0u);
    engine.step(0.25);
    engine.step(0.5);
    EXPECT_EQ(engine.frameCount(), 2u);
    // deltaTime belongs to the latest frame alone, while time is the sum: 0.25 + 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(engine.time(), 0.75);
    EXPECT_EQ(engine.targetFrameRate(), 30);
}

TEST(EngineTime, BadFrameDeltasAreRejectedAndLeaveTheClockAlone) {
    Engine engine;
    engine.step(0.1);
    // 1e12 is finite and positive, so it needs an upper bound on the delta and not just a sign and
    // finiteness check.
    for (double bad : {-0.01, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
        EXPECT_THROW(engine.step(bad), std::invalid_argument) << bad;
        EXPECT_EQ(engine.frameCount(), 1u);
        EXPECT_DOUBLE_EQ(engine.time(), 0.1);
    }
    // Zero is refused here although step accepts a zero delta: a fixed step of zero would never
    // use up the accumulated time.
    EXPECT_THROW(engine.setFixedDeltaTime(0.0), std::invalid_argument);
    EXPECT_THROW(engine.setFixedDeltaTime(std::nan("")), std::invalid_argument);
}

TEST(EngineTime, FixedStepsFollowTheAccumulatedTime) {
    struct Case {
        double fixedStep;
        std::vector<double> deltas;
        std::vector<int> stepsPerFrame;
        double timeScale = 1;
    };
    // In the first case, 0.05 s pays for two steps of 0.02 and leaves 0.01; the next frame has
    // 0.06, which is three steps with nothing left; the third is like the first. In the third
    // case, three frames of 1/30 s must add up to a full 0.1, so rounding each frame down would
    // lose the step. At time scale 2, a 0.05 s frame counts as 0.1 s, hence five steps.
    const Case cases[] = {
        {0.02, {0.05, 0.05, 0.05}, {2, 3, 2}},  // the remainder carries over
        {0.02, {0.01, 0.01}, {0, 1}},
        {0.1, {1.0 / 30, 1.0 / 30, 1.0 / 30}, {0, 0, 1}},  // 1/30 s is not a whole number of ticks
        {0.5, {0.0, 1.0}, {0, 2}},
        {0.02, {0.05, 0.05}, {0, 0}, 0.0},  // scaled time: none while it stands still
        {0.02, {0.05, 0.05}, {5, 5}, 2.0},  // and twice as many at double speed
    };
    for (const auto& c : cases) {
        Journal journal;
        // A new engine for each case keeps a remainder from one case out of the next.
        Engine engine;
        engine.setFixedDeltaTime(c.fixedStep);
        engine.setTimeScale(c.timeScale);
        engine.createObject("a")->addComponent<Probe>(journal, "A");
        std::vector<int> steps;
        for (double delta : c.deltas) {
            // Clearing before the step makes the count below that of a single frame.
            journal.clear();
            engine.step(delta);
            steps.push_back(static_cast<int>(std::count(journal.begin(), journal.end(), "A.fixedUpdate")));
        }
        EXPECT_EQ(steps, c.stepsPerFrame) << "fixed step " << c.fixedStep << ", time scale " << c.timeScale;
    }
}

TEST(EngineRun, AsFastAsPossibleAdvancesOneFrameIntervalPerFrame) {
    Engine engine;
    engine.setTargetFrameRate(20);
    EXPECT_EQ(engine.run({.pace = Pace::AsFastAsPossible, .frameLimit = 10}), 10u);
    EXPECT_EQ(engine.frameCount(), 10u);
    // Ten frames of 1/20 s make 0.5 s of virtual time, however long the loop really took.
    EXPECT_NEAR(engine.time(), 0.5, 1e-9);
}

TEST(EngineRun, AQuitRequestEndsTheRunAfterTheCurrentFrame) {
    Journal journal;
    Engine engine;
    engine.createObject("a")->addComponent<Probe>(journal, "A", Probe::Actions{.update = [&](Probe&) {
                                                       // The counter already reads 3 during the third
                                                       // frame's update, since run returns 3. Were it
                                                       // raised after the updates, the request would come
                                                       // one frame later. No frameLimit is set, so this
                                                       // request is what ends the run.
                                                       if (engine.frameCount() == 3) engine.requestQuit();
                                                   }});
    EXPECT_EQ(engine.run({.pace = Pace::AsFastAsPossible}), 3u);
    EXPECT_TRUE(engine.quitRequested());
    // The request stays in force after the run ends, so a second run returns without a frame.
    EXPECT_EQ(engine.run({.pace = Pace::AsFastAsPossible}), 0u);
}

TEST(EngineRun, WallClockFramesMeasureRealTime) {
    Engine engine;
    // One frame: the run ends before any pacing wait.
    EXPECT_EQ(engine.run({.pace = Pace::WallClock, .frameLimit = 1}), 1u);
    EXPECT_GE(engine.deltaTime(), 0.0);
    EXPECT_LT(engine.deltaTime(), 1.0);
}

// The inner step throws out of the probe's update. The outer step reports that on the console and
// completes normally, and the refused call adds nothing to the frame count.
TEST(EngineRun, SteppingInsideAFrameIsAnError) {
    Journal journal;
    Engine engine;
    ConsoleCapture console;
    engine.createObject("a")->addComponent<Probe>(journal, "A",
                                                   Probe::Actions{.update = [&](Probe&) { engine.step(0.1); }});
    engine.step(0.1);
    EXPECT_EQ(engine.frameCount(), 1u);
    EXPECT_EQ(console.count("Engine::step cannot run inside a frame"), 1u);
}

TEST(EngineScene, UnloadingTheSceneKeepsOnlyMarkedHierarchies) {
    Engine engine;
    SceneObject* boot = engine.createObject("boot");
    SceneObject* pool = boot->createChild("pool");
    pool->markSurvivesSceneLoad();  // marks the whole hierarchy through its root
    engine.createObject("level");
    // The Ref is taken before the unload and must still be non-null after it, which shows that the
    // child survived along with its root.
    Ref<SceneObject> poolRef(pool);

    engine.unloadScene();
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(engine.roots()[0], boot);
    EXPECT_TRUE(boot->survivesSceneLoad());
    EXPECT_NE(poolRef, nullptr);
}

TEST(EngineSettings, DefaultsDescribeAnAndroidReleaseBuild) {
    Engine engine;
    const auto& settings = engine.settings();
    EXPECT_EQ(settings.platform, Platform::Android);
    EXPECT_FALSE(settings.developmentBuild);
    EXPECT_EQ(settings.reachability, engine::Reachability::LocalAreaNetwork);
    EXPECT_TRUE(settings.multiTouchEnabled);
    // settings() gives access to the engine's own settings, so a write through it shows up in the
    // next call.
    engine.settings().platform = Platform::WindowsEditor;
    EXPECT_EQ(engine.settings().platform, Platform::WindowsEditor);
}

TEST(EngineSettings, PlatformNamesAndEditorFlags) {
    struct Case {
        Platform platform;
        const char* name;
        bool editor;
    };
    const Case cases[] = {
        {Platform::Android, "Android", false},           {Platform::IPhonePlayer, "IPhonePlayer", false},
        {Platform::WindowsPlayer, "WindowsPlayer", false}, {Platform::MacPlayer, "MacPlayer", false},
        {Platform::WindowsEditor, "WindowsEditor", true},  {Platform::MacEditor, "MacEditor", true},
        {Platform::Other, "Other", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::platformName(c.platform), c.name);
        EXPECT_EQ(engine::isEditor(c.platform), c.editor) << c.name;
    }
}

}  // namespace

TEST(EngineTime, TheTimeScaleStretchesGameTimeButNotRealTime) {
    Engine engine;
    engine.step(0.2);
    engine.setTimeScale(0.5);
    engine.step(0.2);
    // The second frame lasts 0.2 s at half speed, which gives 0.1 s of game time. Game time is
    // then 0.2 + 0.1 = 0.3 while the unscaled clock reads 0.4.
    EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.1);
    EXPECT_DOUBLE_EQ(engine.unscaledDeltaTime(), 0.2);
    EXPECT_DOUBLE_EQ(engine.time(), 0.3);
    EXPECT_DOUBLE_EQ(engine.unscaledTime(), 0.4);
    engine.setTimeScale(0.0);
    engine.step(0.2);  // game time stands still; frames still count
    EXPECT_DOUBLE_EQ(engine.time(), 0.3);
    EXPECT_DOUBLE_EQ(engine.deltaTime(), 0.0);
    EXPECT_EQ(engine.frameCount(), 3u);
    EXPECT_DOUBLE_EQ(engine.unscaledTime(), 0.6);
}

TEST(EngineTime, BadTimeScalesAreRejectedAndLeaveTheScaleAlone) {
    Engine engine;
    engine.setTimeScale(2.0);
    // 101 is refused while 100 is accepted further down, so the upper limit lies between them or
    // at 100 itself.
    for (double bad : {-0.5, std::nan(""), std::numeric_limits<double>::infinity(), 101.0}) {
        EXPECT_THROW(engine.setTimeScale(bad), std::invalid_argument) << bad;
        EXPECT_DOUBLE_EQ(engine.timeScale(), 2.0);
    }
    // A scaled frame longer than the clock takes is refused before anything moves.
    engine.setTimeScale(100.0);
    // 1e8 s at scale 100 asks for 1e10 s of game time. The unscaled clock must stay at zero too,
    // so the scaled value has to be checked before either clock or the frame count changes.
    EXPECT_THROW(engine.step(1e8), std::invalid_argument);
    EXPECT_EQ(engine.frameCount(), 0u);
    EXPECT_DOUBLE_EQ(engine.unscaledTime(), 0.0);
}
