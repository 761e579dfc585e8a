// SequenceTest — tweens and callbacks on one timeline: in order, joined in
// parallel, inserted at a time, looped, and refused when they cannot join.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::TweenManager;
using SequenceTest = TweenFixture;

// Builds sequences, advances them by whole frames and compares the values with ones worked out by
// hand. Values makes linear tweens whose accessors and callbacks refer to its own fields, so it
// must stay in place while they run. Its log records starts and completions in the order they
// happen, which is how the tests see the order on the timeline.
struct Values {
    float a = 0, b = 0;
    std::vector<std::string> log;

    std::shared_ptr<tween::Tweener> tweenA(float end, int frameCount) { return make(a, "a", end, frameCount); }
    std::shared_ptr<tween::Tweener> tweenB(float end, int frameCount) { return make(b, "b", end, frameCount); }

private:
    std::shared_ptr<tween::Tweener> make(float& value, const std::string& name, float end, int frameCount) {
        auto made = TweenManager::to([&value] { return value; }, [&value](float v) { value = v; }, end,
                                     frameCount * TweenFixture::kFrame);
        made->setEase(Ease::Linear);
        made->onStart([this, name] { log.push_back(name + " start"); });
        made->onComplete([this, name] { log.push_back(name + " done"); });
        return made;
    }
};

TEST_F(SequenceTest, PlaysAppendedTweensAndCallbacksInOrder) {
    Values v;
    auto sequence = TweenManager::sequence();
    sequence->append(v.tweenA(10, 4))
        ->appendCallback([&] { v.log.push_back("between"); })
        ->appendInterval(2 * kFrame)
        ->append(v.tweenA(20, 2));  // the same value: it starts where the first left it
    sequence->onComplete([&] { v.log.push_back("sequence done"); });
    // Four frames, a callback that takes no time, a two-frame interval and two more frames make
    // eight.
    EXPECT_NEAR(sequence->duration(), 8 * kFrame, 1e-9);
    frames(2);
    EXPECT_NEAR(v.a, 5, 1e-4);
    frames(4);
    EXPECT_EQ(v.a, 10) << "waiting through the interval";
    // Frame 7 is half way through the second tween. It reads its start value when its turn comes,
    // so it runs from 10 to 20 and stands at 15; a start read when it was built would have been 0.
    frames(1);
    EXPECT_NEAR(v.a, 15, 1e-4);
    frames(1);
    EXPECT_EQ(v.a, 20);
    EXPECT_EQ(v.log, (std::vector<std::string>{"a start", "a done", "between", "a start", "a done", "sequence done"}));
    frames(1);
    EXPECT_EQ(TweenManager::count(), 0u);
}

TEST_F(SequenceTest, JoinedTweensRunTogetherAndInsertedOnesAtTheirTime) {
    Values v;
    auto sequence = TweenManager::sequence();
    // join places b at the start of the tween appended before it, so both begin at time 0 and b
    // ends two frames earlier.
    sequence->append(v.tweenA(10, 4))->join(v.tweenB(4, 2));
    float c = 0;
    sequence->insert(3 * kFrame, TweenManager::to([&] { return c; }, [&](float x) { c = x; }, 3, 3 * kFrame)
                                     ->setEase(Ease::Linear));
    frames(2);
    EXPECT_NEAR(v.a, 5, 1e-4);
    EXPECT_EQ(v.b, 4);
    EXPECT_EQ(c, 0);
    // Frame 4 is one frame into the inserted tween, a third of its way to 3.
    frames(2);
    EXPECT_NEAR(c, 1, 1e-4);
    // The sequence lasts until its latest end: max(4, 3 + 3) = 6 frames, not the sum of its parts.
    EXPECT_NEAR(sequence->duration(), 6 * kFrame, 1e-9);
}

TEST_F(SequenceTest, LoopsRestartOrPlayBackward) {
    for (const LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        Values v;
        auto sequence = TweenManager::sequence();
        sequence->append(v.tweenA(10, 2))->append(v.tweenB(10, 2))->setLoops(2, type);
        // One pass takes four frames, so frame 5 is the first of the second pass. Restart has put
        // both values back and moved a to 5; Yoyo runs the timeline from its end, so b is half way
        // back while a still waits at 10.
        frames(5);
        if (type == LoopType::Restart) {
            EXPECT_NEAR(v.a, 5, 1e-4) << "the first tween again, from its start";
            EXPECT_EQ(v.b, 0) << "the second back at its start";
        } else {
            EXPECT_EQ(v.a, 10);
            EXPECT_NEAR(v.b, 5, 1e-4) << "the last tween first, on the way back";
        }
        // Frame 8 ends the second pass: Restart finishes at both ends again, Yoyo back at both
        // starts.
        frames(3);
        EXPECT_EQ(v.a, type == LoopType::Restart ? 10 : 0);
        EXPECT_EQ(v.b, type == LoopType::Restart ? 10 : 0);
        // Each pass makes a new v, so the manager is emptied before this one goes out of scope.
        TweenManager::clear();
    }
}

TEST_F(SequenceTest, KillingItStopsItsTweens) {
    Values v;
    auto sequence = TweenManager::sequence();
    sequence->append(v.tweenA(10, 4));
    frames(1);
    // Passing true moves the sequence to its end before killing it, which takes a from 2.5
    // straight to 10.
    sequence->kill(true);
    EXPECT_EQ(v.a, 10) << "killed at its end";
    frames(2);
    EXPECT_EQ(TweenManager::count(), 0u);
}

TEST_F(SequenceTest, RefusesWhatCannotJoin) {
    Values v;
    auto sequence = TweenManager::sequence();
    auto held = v.tweenA(1, 1);
    sequence->append(held);
    EXPECT_THROW(TweenManager::sequence()->append(held), std::invalid_argument) << "in a sequence already";
    EXPECT_THROW(sequence->append(sequence), std::invalid_argument);
    EXPECT_THROW(sequence->append(nullptr), std::invalid_argument);
    // An endless tween has no end, so nothing could be placed after it on the timeline.
    EXPECT_THROW(sequence->append(v.tweenB(1, 1)->setLoops(-1)), std::invalid_argument);
    auto killed = v.tweenB(1, 1);
    killed->kill();
    EXPECT_THROW(sequence->append(killed), std::invalid_argument);
    EXPECT_THROW(sequence->insert(-1, v.tweenB(1, 1)), std::invalid_argument);
    EXPECT_THROW(sequence->appendCallback(nullptr), std::invalid_argument);
    // One frame starts the sequence; from then on its timeline is closed to additions.
    frames(1);
    EXPECT_THROW(sequence->append(v.tweenB(1, 1)), std::invalid_argument) << "it has started";
    // The refused calls left nothing behind: held is still the one entry.
    EXPECT_EQ(sequence->size(), 1u);
}

}  // namespace
