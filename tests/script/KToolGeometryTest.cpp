// Plane geometry, the from-to angle and the point formations.
#include "script/KTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using Base::KTool;
using engine::Vector2;
using engine::Vector3;

namespace {

// Wide enough for expected values written with five decimals, such as 1.41421 for the square root
// of 2.
constexpr float kTolerance = 1e-4f;

// A point in the z = 0 plane, counted anticlockwise from the x axis: 90 degrees at radius 2 gives
// (0, 2, 0). The trigonometry is done in double and narrowed at the end.
Vector3 onCircle(float degrees, float radius) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(radius * std::cos(radians)), static_cast<float>(radius * std::sin(radians)), 0.0f};
}

void expectPoints(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected, const std::string& what) {
    // The size check protects the indexing below. A failed ASSERT leaves only this helper, so the
    // calling test goes on to its next case. Points are compared by index, which makes their order
    // part of the expectation.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kTolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kTolerance) << what << " point " << i;
        EXPECT_NEAR(actual[i].z, expected[i].z, kTolerance) << what << " point " << i;
    }
}

TEST(KToolGeometry, EllipsePoints) {
    const struct {
        // The angle is the ellipse's parameter: x = a cos(angle), y = b sin(angle). For a = 2, b =
        // 1 and 45 degrees that is (1.41421, 0.70711), which does not lie on the 45 degree ray.
        // Negative angles and those past a full turn are accepted: 450 gives the same point as 90.
        float a, b, angle, x, y;
    } cases[] = {{2, 1, 0, 2, 0},       {2, 1, 90, 0, 1},    {2, 1, 180, -2, 0},
                 {2, 1, 45, 1.41421f, 0.70711f}, {3, 5, -90, 0, -5}, {3, 5, 450, 0, 5}};
    for (const auto& c : cases) {
        const Vector2 p = KTool::GetRelativePositionOfEllipse(c.a, c.b, c.angle);
        EXPECT_NEAR(p.x, c.x, kTolerance) << c.angle;
        EXPECT_NEAR(p.y, c.y, kTolerance) << c.angle;
    }
}

TEST(KToolGeometry, LineIntersectionByCramersRule) {
    const struct {
        Vector2 ps1, pe1, ps2, pe2;
        bool crosses;
        Vector2 point;
    } cases[] = {
        {{0, 0}, {1, 1}, {0, 2}, {2, 0}, true, {1, 1}},
        {{2, -5}, {2, 5}, {-1, 3}, {4, 3}, true, {2, 3}},
        // Lines, not segments: the crossing may lie beyond both ends.
        {{0, 0}, {1, 0}, {5, 1}, {5, 2}, true, {5, 0}},
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false, {0, 0}},   // parallel
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, false, {0, 0}},   // the same line
        {{1, 1}, {1, 1}, {0, 0}, {4, 2}, false, {0, 0}},   // a point is no line
    };
    for (const auto& c : cases) {
        // Starting from a value that is no expected answer shows that the point is written in
        // every case: when the lines do not cross it becomes (0, 0) and does not keep its old
        // value.
        Vector2 point{99, 99};
        EXPECT_EQ(KTool::LineIntersectionPoint(point, c.ps1, c.pe1, c.ps2, c.pe2), c.crosses);
        EXPECT_NEAR(point.x, c.point.x, kTolerance);
        EXPECT_NEAR(point.y, c.point.y, kTolerance);
    }
}

// Results run anticlockwise from 0 up towards 360, so from (1, 0, 0) to (0, -1, 0) is 270, not -90
// or 90. The lengths of the vectors do not matter, and a zero vector gives 0.
TEST(KToolGeometry, AngleIsTheZTurnFromOneDirectionToTheOther) {
    const struct {
        Vector3 from, to;
        float degrees;
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},  {{1, 0, 0}, {0, -1, 0}, 270}, {{1, 0, 0}, {-1, 0, 0}, 180},
        {{0, 1, 0}, {0, -1, 0}, 180}, {{1, 0, 0}, {1, 0, 0}, 0},    {{2, 0, 0}, {0, 5, 0}, 90},
        {{1, 1, 0}, {-1, 1, 0}, 90}, {{0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KTool::Angle(c.from, c.to), c.degrees, 1e-3f) << c.from.toString() << " " << c.to.toString();
}

TEST(KToolGeometry, NpcPointsFanAroundTheAnchor) {
    const Vector3 anchor{10, 0, 0};
    // The formation faces (1, 0, 0), so its angles can be used directly: 0 degrees at radius 2
    // lies at (12, 0, 0).
    const auto fan = [&anchor](std::vector<float> degrees) {
        std::vector<Vector3> points;
        for (float d : degrees) points.push_back(anchor + onCircle(d, 2));
        return points;
    };
    // With an interval of 30, an even count straddles the facing direction, starting at 15 degrees
    // to either side, while an odd count puts a point on it. The points do not come sorted by
    // angle: four are returned as -45, -15, 45, 15.
    const struct {
        int count;
        std::vector<Vector3> points;
    } cases[] = {
        {0, {}},
        {1, fan({0})},
        {2, fan({-15, 15})},
        {4, fan({-45, -15, 45, 15})},
        {5, fan({-30, -60, 0, 30, 60})},
    };
    for (const auto& c : cases)
        expectPoints(KTool::GetSmartNpcPoints({1, 0, 0}, c.count, anchor, 30, 2), c.points,
                     std::to_string(c.count) + " points");
    EXPECT_THROW(KTool::GetSmartNpcPoints({1, 0, 0}, -1, anchor, 30, 2), std::invalid_argument);
}

TEST(KToolGeometry, ParallelPointsRunAcrossTheDirection) {
    const Vector3 start{1, 2, 3};
    // Across (1, 0, 0) is (0, 1, 0).
    const auto row = [&start](std::vector<float> offsets) {
        std::vector<Vector3> points;
        for (float o : offsets) points.push_back(start + Vector3{0, o, 0});
        return points;
    };
    // The interval is 2. Even counts start half an interval from the centre, so two points lie at
    // -1 and 1 and four reach out to -3 and 3. As in the fan, the negative side comes first and is
    // not sorted.
    const struct {
        int count;
        std::vector<Vector3> points;
    } cases[] = {
        {0, {}},
        {1, row({0})},
        {2, row({-1, 1})},
        {4, row({-3, -1, 3, 1})},
        // Odd counts leave the slots one interval either side of the centre empty.
        {3, row({-4, 0, 4})},
        {5, row({-4, -6, 0, 4, 6})},
    };
    for (const auto& c : cases)
        expectPoints(KTool::GetParallelPoints(start, {1, 0, 0}, c.count, 2), c.points,
                     std::to_string(c.count) + " points");
    // Across (0, 1, 0) is (-1, 0, 0), so the first offset, -2, lands at x = 2 and the second at x
    // = -2.
    expectPoints(KTool::GetParallelPoints({}, {0, 1, 0}, 2, 4), {{2, 0, 0}, {-2, 0, 0}}, "across (0, 1, 0)");
    EXPECT_THROW(KTool::GetParallelPoints(start, {1, 0, 0}, -3, 2), std::invalid_argument);
}

// Both formations take counts up to the bound and refuse the rest, naming
// the count and the bound; INT_MAX once overflowed the slot arithmetic and
// asked for gigabytes.
TEST(KToolGeometry, FormationCountsAreBounded) {
    // The name is used twice: it labels failures and must match the start of the exception's
    // message.
    const struct {
        const char* name;
        std::function<std::vector<Vector3>(int)> make;
    } formations[] = {
        {"GetSmartNpcPoints", [](int count) { return KTool::GetSmartNpcPoints({1, 0, 0}, count, {}, 30, 2); }},
        {"GetParallelPoints", [](int count) { return KTool::GetParallelPoints({}, {1, 0, 0}, count, 1); }},
    };
    constexpr int bound = KTool::MaxFormationPoints;
    for (const auto& formation : formations) {
        SCOPED_TRACE(formation.name);
        // The bound and the count below it differ in parity, so both the even and the odd layout
        // are tried at full size.
        EXPECT_EQ(formation.make(bound).size(), static_cast<std::size_t>(bound));
        EXPECT_EQ(formation.make(bound - 1).size(), static_cast<std::size_t>(bound - 1));
        for (int count : {bound + 1, std::numeric_limits<int>::max()}) {
            try {
                formation.make(count);
                // Reached only if the call returned, which means the count was not refused.
                ADD_FAILURE() << count << " points made";
            } catch (const std::invalid_argument& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find(std::string(formation.name) + ": the count " + std::to_string(count)),
                          std::string::npos)
                    << message;
                EXPECT_NE(message.find("bound of " + std::to_string(bound)), std::string::npos) << message;
            }
        }
        // Negative counts are refused with the same exception type; the wording is not checked
        // here.
        EXPECT_THROW(formation.make(std::numeric_limits<int>::min()), std::invalid_argument);
    }
}

// At the bound an even row is still laid one interval apart, centred on the
// start: sorted, the offsets run from -(n - 1)/2 to (n - 1)/2.
TEST(KToolGeometry, AFullRowIsEvenlySpaced) {
    // The even spacing holds for even counts only, as an odd row has gaps beside its centre. A
    // bound changed to an odd number would fail here.
    constexpr int count = KTool::MaxFormationPoints;
    // Across (0, 1, 0) is (-1, 0, 0).
    std::vector<Vector3> points = KTool::GetParallelPoints({}, {0, 1, 0}, count, 1);
    ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
    // The points come side by side, not in row order, so they are sorted by x before each is
    // compared with its slot.
    std::sort(points.begin(), points.end(), [](Vector3 a, Vector3 b) { return a.x < b.x; });
    for (int k = 0; k < count; ++k) {
        // For a count of 4 this gives -1.5, -0.5, 0.5 and 1.5. The float divisor matters: integer
        // division would lose the half.
        const float expected = k - (count - 1) / 2.0f;
        // Wider than kTolerance because floats get coarser far from zero, yet well under the
        // spacing of 1, so a neighbouring slot cannot pass for the right one.
        ASSERT_NEAR(points[k].x, expected, 0.05f) << "point " << k;
        ASSERT_NEAR(points[k].y, 0.0f, 0.05f) << "point " << k;
    }
}

}  // namespace
