// EaseTest — every curve starts at 0 and ends at 1, each Out curve mirrors
// its In curve, known midpoints, and the stop-motion curve holds its steps.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/tween/Ease.h"
#include "platform/tween/EaseFactory.h"

namespace {

using tween::Ease;
using tween::evaluate;

// Checks the easing functions as plain arithmetic, with no engine or tween running. The tests walk
// the kEaseNames table or cast integers to Ease, so they lean on the table and the enumeration
// having the same order, which one test checks by itself. Times outside 0 to 1 must give exactly
// the value at the nearer end.
TEST(EaseTest, EveryCurveRunsFromZeroToOneAndClampsItsTime) {
    for (const tween::EaseName& named : tween::kEaseNames) {
        SCOPED_TRACE(named.name);
        EXPECT_NEAR(evaluate(named.ease, 0), 0, 1e-5);
        EXPECT_NEAR(evaluate(named.ease, 1), 1, 1e-5);
        EXPECT_EQ(evaluate(named.ease, -3), evaluate(named.ease, 0));
        EXPECT_EQ(evaluate(named.ease, 7), evaluate(named.ease, 1));
    }
}

TEST(EaseTest, OutCurvesMirrorInCurvesAndInOutCurvesMeetHalfWay) {
    // In, Out, InOut follow each other for every family after Linear.
    for (int in = 1; in < 31; in += 3) {
        // `in` runs 1, 4, ... 28, so the last family ends at index 30. A curve added out of this
        // order would be compared with the wrong partner.
        const auto inCurve = static_cast<Ease>(in), outCurve = static_cast<Ease>(in + 1),
                   inOutCurve = static_cast<Ease>(in + 2);
        SCOPED_TRACE(tween::kEaseNames[in].name);
        for (const float t : {0.1f, 0.3f, 0.7f}) {
            EXPECT_NEAR(evaluate(outCurve, t), 1 - evaluate(inCurve, 1 - t), 1e-5) << t;
            // The first half of InOut is the In curve at half size: for a quadratic at t = 0.7,
            // InOut(0.35) = 0.245 = 0.49 / 2.
            EXPECT_NEAR(evaluate(inOutCurve, t / 2), evaluate(inCurve, t) / 2, 1e-5) << t;
        }
        EXPECT_NEAR(evaluate(inOutCurve, 0.5f), 0.5f, 1e-5);
    }
}

TEST(EaseTest, KnownPointsOfTheCurves) {
    struct Point {
        Ease ease;
        float t, value;
    } points[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},  {Ease::InQuart, 0.5f, 0.0625f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.29289f}, {Ease::InExpo, 0.5f, 0.03125f}, {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InBack, 0.5f, -0.08770f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    // The values follow from the formulas, such as InCirc at 0.6: 1 - sqrt(1 - 0.36) = 0.2.
    for (const Point& point : points)
        EXPECT_NEAR(evaluate(point.ease, point.t), point.value, 1e-4) << tween::kEaseNames[int(point.ease)].name;
    EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0) << "Back draws back before it goes";
    EXPECT_GT(evaluate(Ease::OutElastic, 0.2f), 1) << "Elastic overshoots";
}

TEST(EaseTest, TheNamesFollowTheEnumeration) {
    for (int i = 0; i < 31; ++i) EXPECT_EQ(static_cast<int>(tween::kEaseNames[i].ease), i) << tween::kEaseNames[i].name;
}

TEST(EaseTest, StopMotionHoldsEachStep) {
    // Four steps round the time down to a quarter: 0.74 becomes 0.5, and 1 still reaches the end.
    const tween::EaseFunction steps = tween::EaseFactory::stopMotion(4, Ease::Linear);
    EXPECT_EQ(steps(0.2f), 0);
    EXPECT_EQ(steps(0.3f), 0.25f);
    EXPECT_EQ(steps(0.74f), 0.5f);
    EXPECT_EQ(steps(1), 1);
    // The time is stepped before it is eased: 0.6 drops to 0.5, whose square is 0.25. Stepping the
    // eased 0.36 would give 0.
    EXPECT_NEAR(tween::EaseFactory::stopMotion(2, Ease::InQuad)(0.6f), 0.25f, 1e-6);
    EXPECT_THROW(tween::EaseFactory::stopMotion(0, Ease::Linear), std::invalid_argument);
}

}  // namespace
