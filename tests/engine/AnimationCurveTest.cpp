// AnimationCurveTest — evaluation between, at and beyond the keys; key order.
#include "platform/engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"linear, midway", AnimationCurve::linear(0, 0, 2, 10), 0.5f, 2.5f},
        {"linear, at the last key", AnimationCurve::linear(0, 0, 2, 10), 2.0f, 10.0f},
        {"before the first key holds it", AnimationCurve::linear(1, 4, 2, 10), -5.0f, 4.0f},
        {"after the last key holds it", AnimationCurve::linear(1, 4, 2, 10), 9.0f, 10.0f},
        // Flat slopes: 3t^2 - 2t^3 of the way.
        {"ease in and out, a quarter", AnimationCurve::easeInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease in and out, midway", AnimationCurve::easeInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"constant", AnimationCurve::constant(0, 3, 7), 1.3f, 7.0f},
        // Slope 1 out of (0,0), slope 1 into (1,1): a straight line.
        {"slopes that agree with the line", AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}), 0.3f, 0.3f},
        // Slopes scale with the span: over 2 s a slope of 1 reaches 1 at t = 1.
        {"slopes over a longer span", AnimationCurve({{0, 0, 0, 1}, {2, 2, 1, 0}}), 1.0f, 1.0f},
        {"an infinite slope holds the value", AnimationCurve({{0, 5, 0, inf}, {1, 9, 0, 0}}), 0.99f, 5.0f},
        {"three keys, in the second span", AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, -1}, {2, 0, -1, 0}}), 1.5f,
         0.5f},
        {"no keys", AnimationCurve(), 3.0f, 0.0f},
        {"NaN time gives the first value", AnimationCurve::linear(0, 2, 1, 3), std::nanf(""), 2.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve curve({{2, 20}, {0, 0}, {1, 10}, {1, 11}});  // the later key at 1 s wins
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[1], Keyframe(1, 11));
    EXPECT_EQ(curve.addKey({0.5f, 5}), 1);
    EXPECT_EQ(curve.addKey({0.5f, 6}), -1) << "a key already sits at that time";
    EXPECT_EQ(curve.keys()[1].value, 5.0f);
    EXPECT_EQ(curve.moveKey(0, {3, 30}), 3);  // the first key moves to the end
    EXPECT_EQ(curve.keys().front().time, 0.5f);
    EXPECT_EQ(curve.keys().back(), Keyframe(3, 30));
    curve.removeKey(0);
    EXPECT_EQ(curve.keys().front().time, 1.0f);
    EXPECT_THROW(curve.removeKey(3), std::out_of_range);
    EXPECT_THROW(curve.moveKey(7, {0, 0}), std::out_of_range);
    EXPECT_EQ(curve.length(), 3u) << "a bad index changes nothing";
}

}  // namespace
