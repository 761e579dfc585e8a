// TweenTest — a value tweened on the engine's frames: it reaches its end in
// the frame its duration ends, loops in each of the three ways, and its
// callbacks run once each in order; bad set-up is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "base/Console.h"
#include "platform/tween/VirtualTween.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::TweenManager;
using TweenTest = TweenFixture;

// A number tweened by TweenManager::to, with a log of the callbacks.
struct Watched {
    // The tween reads and writes this field through callbacks that hold `this`, so a Watched must
    // neither move nor go away while its tween can still run.
    float value = 0;
    std::vector<std::string> log;

    // Makes a linear tween from whatever value holds when it starts, so expected values are simple
    // proportions. The log callbacks take up the start, step, complete and kill slots, which
    // leaves onUpdate free for a test to set.
    std::shared_ptr<tween::Tweener> to(float end, double seconds) {
        auto made = TweenManager::to([this] { return value; }, [this](float v) { value = v; }, end, seconds);
        made->setEase(Ease::Linear);
        made->onStart([this] { log.push_back("start"); });
        made->onStepComplete([this] { log.push_back("step"); });
        made->onComplete([this] { log.push_back("complete"); });
        made->onKill([this] { log.push_back("kill"); });
        return made;
    }
};

// At one unit a frame, nine frames give 9 and the tenth gives 10 exactly, not merely close to it.
// The end of the one loop counts as a step and comes before the completion.
TEST_F(TweenTest, ReachesItsEndInTheFrameItsDurationEnds) {
    Watched watched;
    auto tweener = watched.to(10, 10 * kFrame);
    frames(9);
    EXPECT_NEAR(watched.value, 9, 1e-4);
    EXPECT_TRUE(tweener->isPlaying());
    frames(1);
    EXPECT_EQ(watched.value, 10);
    EXPECT_EQ(watched.log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    // More frames must not bring further callbacks, so the log stays at four entries.
    frames(3);
    EXPECT_EQ(TweenManager::count(), 0u) << "a completed tween is killed and leaves";
    EXPECT_EQ(watched.log.size(), 4u);
}

TEST_F(TweenTest, TakesItsStartValueWhenItsDelayEnds) {
    Watched watched;
    watched.to(10, 4 * kFrame)->setDelay(2 * kFrame);
    frames(1);
    // The getter is read when the delay runs out, not when the tween is made, so this change moves
    // the start from 0 to 6.
    watched.value = 6;  // changed before the tween starts
    frames(1);
    EXPECT_EQ(watched.log, std::vector<std::string>{"start"});
    // Two of four frames from 6 to 10 give 8; a start taken at creation would give 5.
    frames(2);
    EXPECT_NEAR(watched.value, 8, 1e-4) << "half way from 6, where it started, to 10";
}

// Two loops of four frames: frame 6 is half way through the second loop, frame 8 its end. Restart
// and Yoyo both pass 5 at frame 6 and differ at the end, while Incremental starts its second loop
// from 10, giving 15 and then 20.
TEST_F(TweenTest, LoopsRestartGoBackAndForthOrAddUp) {
    struct Case {
        LoopType type;
        float afterOneAndAHalf, atEnd;
    } cases[] = {{LoopType::Restart, 5, 10}, {LoopType::Yoyo, 5, 0}, {LoopType::Incremental, 15, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Watched watched;
        watched.to(10, 4 * kFrame)->setLoops(2, c.type);
        frames(6);
        EXPECT_NEAR(watched.value, c.afterOneAndAHalf, 1e-4);
        frames(2);
        EXPECT_NEAR(watched.value, c.atEnd, 1e-4);
        EXPECT_EQ(watched.log, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
        // The tween's callbacks point into this pass's watched, so the manager is emptied before
        // it goes out of scope.
        TweenManager::clear();
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Watched watched;
    auto tweener = watched.to(10, 2 * kFrame)->setLoops(-1, LoopType::Yoyo);
    // 21 frames at two a loop are ten whole loops and one frame, which is half way through the
    // eleventh.
    frames(21);
    EXPECT_EQ(tweener->completedLoops(), 10);
    EXPECT_NEAR(watched.value, 5, 1e-4);
    // completeAll returns how many tweens it completed, and it leaves the endless one playing.
    EXPECT_EQ(TweenManager::completeAll(), 0) << "an endless tween has no end to go to";
    EXPECT_TRUE(tweener->isPlaying());
    EXPECT_TRUE(std::isinf(tweener->fullDuration()));
}

TEST_F(TweenTest, KillingCompletesOnlyWhenAsked) {
    Watched stopped, finished;
    auto a = stopped.to(10, 10 * kFrame);
    auto b = finished.to(10, 10 * kFrame);
    frames(2);
    // A plain kill leaves the value where it is, at 2, and logs neither a step nor a completion.
    a->kill();
    b->kill(true);
    // The second kill must do nothing: the log below holds each callback once.
    b->kill(true);
    EXPECT_NEAR(stopped.value, 2, 1e-4);
    EXPECT_EQ(finished.value, 10);
    EXPECT_EQ(stopped.log, (std::vector<std::string>{"start", "kill"}));
    EXPECT_EQ(finished.log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    frames(2);
    EXPECT_NEAR(stopped.value, 2, 1e-4) << "a killed tween does not move";
}

TEST_F(TweenTest, WithoutAutoKillItStaysAtItsEndAndRestarts) {
    Watched watched;
    // Without auto-kill the tween stays active after completing, which is what lets restart and
    // gotoTime work on it below.
    auto tweener = watched.to(10, 2 * kFrame)->setAutoKill(false);
    frames(3);
    EXPECT_TRUE(tweener->isComplete());
    EXPECT_TRUE(tweener->isActive());
    // The rewind writes the start value at once, before the next frame, and sets the tween playing
    // again.
    tweener->restart();
    EXPECT_EQ(watched.value, 0) << "back at its start value";
    frames(1);
    EXPECT_NEAR(watched.value, 5, 1e-4);
    // gotoTime also applies its value without a frame: half a frame of two is a quarter of the
    // way, so 2.5. Moving back clears the completed state.
    tweener->gotoTime(2 * kFrame);
    EXPECT_EQ(watched.value, 10);
    tweener->gotoTime(0.5 * kFrame);
    EXPECT_NEAR(watched.value, 2.5, 1e-4);
    EXPECT_FALSE(tweener->isComplete()) << "moved back from its end";
}

TEST_F(TweenTest, KillsByIdAndPausesAll) {
    Watched a, b;
    a.to(10, 10 * kFrame)->setId("walk");
    b.to(10, 10 * kFrame)->setId("jump");
    frames(1);
    // kill and pauseAll return how many tweens they acted on; with "walk" gone, only "jump" is
    // left to pause.
    EXPECT_EQ(TweenManager::kill("walk"), 1);
    EXPECT_EQ(TweenManager::pauseAll(), 1);
    frames(3);
    EXPECT_NEAR(b.value, 1, 1e-4) << "paused";
    EXPECT_EQ(TweenManager::playing(), 0u);
    // Playing resumes from where the tween was held: b goes from 1 to 2, and the three paused
    // frames are not made up.
    TweenManager::playAll();
    frames(1);
    EXPECT_NEAR(b.value, 2, 1e-4);
    EXPECT_NEAR(a.value, 1, 1e-4);
}

TEST_F(TweenTest, TheTimeScalesSlowItDown) {
    Watched scaled, global;
    scaled.to(10, 10 * kFrame)->setTimeScale(0.5);
    frames(4);
    EXPECT_NEAR(scaled.value, 2, 1e-4);
    tween::TweenSettings::state().timeScale = 0;
    frames(4);
    EXPECT_NEAR(scaled.value, 2, 1e-4) << "a time scale of 0 holds every tween";
}

TEST_F(TweenTest, AFailingCallbackEndsOnlyItsTween) {
    std::vector<std::string> errors;
    const std::size_t token = base::Console::subscribe([&](const base::ConsoleMessage& message) {
        if (message.severity == base::Severity::Error) errors.push_back(message.text);
    });
    Watched failing, fine;
    // The throw in the first frame is reported to the console and kills this tween, so the second
    // frame adds no second error.
    failing.to(10, 10 * kFrame)->onUpdate([] { throw std::runtime_error("broken update"); });
    fine.to(10, 10 * kFrame);
    frames(2);
    // The subscriber writes to the local errors, so it is removed before an ASSERT can leave the
    // function early.
    base::Console::unsubscribe(token);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken update"), std::string::npos) << errors[0];
    EXPECT_EQ(failing.log.back(), "kill");
    EXPECT_NEAR(fine.value, 2, 1e-4);
    // The failing tween has left the manager and the other one plays on.
    EXPECT_EQ(TweenManager::count(), 1u);
}

TEST_F(TweenTest, RefusesBadDurationsAndDelays) {
    const auto noop = [](float) {};
    // NaN needs its own case because ordered comparisons with it are false, so a bare test for
    // less than zero would let it through.
    for (const double bad : {-1.0, std::nan(""), double(INFINITY)}) {
        EXPECT_THROW(tween::VirtualTween::floatTween(0, 1, bad, noop), std::invalid_argument) << bad;
        EXPECT_THROW(tween::VirtualTween::floatTween(0, 1, 1, noop)->setDelay(bad), std::invalid_argument) << bad;
        EXPECT_THROW(tween::VirtualTween::floatTween(0, 1, 1, noop)->setTimeScale(bad), std::invalid_argument) << bad;
    }
    EXPECT_THROW(tween::VirtualTween::floatTween(0, 1, 1, nullptr), std::invalid_argument);
    EXPECT_THROW(TweenManager::to(nullptr, noop, 1, 1), std::invalid_argument);
}

TEST_F(TweenTest, VirtualTweensHandTheirNumberToACallback) {
    std::vector<float> seen;
    // The callback hears from the tween once a frame and not at creation, so the first number is
    // 75 rather than 100, followed by 50, 25 and 0.
    tween::VirtualTween::floatTween(100, 0, 4 * kFrame, [&](float v) { seen.push_back(v); })->setEase(Ease::Linear);
    bool called = false;
    // Due at frame 3, so the call is still pending after two frames and made by the fourth.
    tween::VirtualTween::delayedCall(3 * kFrame, [&] { called = true; });
    frames(2);
    EXPECT_FALSE(called);
    frames(2);
    EXPECT_TRUE(called);
    // An ASSERT, because the lines below index into seen and must not run if it is short.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 75, 1e-3);
    EXPECT_EQ(seen[3], 0);
    EXPECT_NEAR(tween::VirtualTween::easedValue(0, 10, 0.5f, Ease::InQuad), 2.5f, 1e-5);
}

}  // namespace
