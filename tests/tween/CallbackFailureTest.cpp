// CallbackFailureTest — a tween whose script callback fails: the failure is
// logged once with the script's traceback, that tween alone is killed, and
// the working tweens made before and after it still run in that frame and
// the frames after; killing them all goes past a kill callback that fails.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TweenFixture.h"
#include "base/Console.h"

namespace {

struct Case {
    const char* name;
    const char* failing;  // a tween that calls brokenCallback
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const Case kCases[] = {
    {"Start", "Engine.VirtualTween.Float(0, 1, 10 / 30, function() end):OnStart(brokenCallback)"},
    {"Update", "Engine.VirtualTween.Float(0, 1, 10 / 30, function() end):OnUpdate(brokenCallback)"},
    {"Value", "Engine.VirtualTween.Float(0, 1, 10 / 30, brokenCallback)"},
    {"Complete", "Engine.VirtualTween.Float(0, 1, 1 / 30, function() end):OnComplete(brokenCallback)"},
    {"Kill", "Engine.VirtualTween.Float(0, 1, 1 / 30, function() end):OnKill(brokenCallback)"},
    {"SequenceCallback", "Engine.Sequence():AppendInterval(1 / 30):AppendCallback(brokenCallback)"},
};

class CallbackFailureTest : public TweenFixture {
protected:

    base::ConsoleCapture console;
};

class EachCallback : public CallbackFailureTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EachCallback, AFailingCallbackKillsOnlyItsOwnTween) {
    eval(std::string(R"(
        steps = { before = 0, after = 0 }
        function brokenCallback() error('the callback broke') end
        local function counting(name) return function() steps[name] = steps[name] + 1 end end
        before = Engine.VirtualTween.Float(0, 1, 100 / 30, counting('before'))
        failing = )") + GetParam().failing + R"(
        after = Engine.VirtualTween.Float(0, 1, 100 / 30, counting('after'))
    )");
    frames(1);
    EXPECT_EQ(console.errors(), 1u);
    EXPECT_EQ(console.errors("the callback broke"), 1u);
    EXPECT_EQ(console.errors("stack traceback:"), 1u) << "with the script's traceback";
    EXPECT_EQ(console.errors("brokenCallback"), 1u) << "the traceback names the failing function";
    EXPECT_FALSE(eval("return failing.isActive").asBoolean()) << "the failing tween is killed";
    EXPECT_EQ(eval("return steps.before").asInteger(), 1);
    EXPECT_EQ(eval("return steps.after").asInteger(), 1) << "the tween after the failing one ran in that frame";
    frames(2);
    EXPECT_EQ(eval("return steps.before").asInteger(), 3);
    EXPECT_EQ(eval("return steps.after").asInteger(), 3);
    EXPECT_EQ(console.errors(), 1u) << "a killed tween calls nothing again";
    EXPECT_EQ(tween::TweenManager::count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Tweens, EachCallback, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(CallbackFailureTest, KillingAllReachesEveryTweenPastAFailingKillCallback) {
    eval(R"(
        killed = {}
        local function noting(name) return function() killed[#killed + 1] = name end end
        Engine.VirtualTween.Float(0, 1, 1, function() end):OnKill(noting('first'))
        Engine.VirtualTween.Float(0, 1, 1, function() end):OnKill(function() error('the kill callback broke') end)
        Engine.VirtualTween.Float(0, 1, 1, function() end):OnKill(noting('third'))
    )");
    EXPECT_EQ(eval("return Engine.TweenManager.KillAll()").asInteger(), 2) << "the failing one is not counted";
    EXPECT_EQ(eval("return table.concat(killed, ',')").asString(), "first,third");
    EXPECT_EQ(console.errors("the kill callback broke"), 1u);
    EXPECT_EQ(tween::TweenManager::count(), 0u);
}

}  // namespace
