/*
 * Pins down the conventions of the engine's vector and quaternion types with values that can be
 * checked by hand: angles in degrees, the order of Euler turns, the range in which they come back,
 * and the text form. Turns are judged by their effect on vectors, since a quaternion and its
 * negative rotate alike. Rotated vectors are compared with a tolerance, plain vector arithmetic
 * exactly.
 */
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;

namespace {

void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.toString() << " vs " << expected.toString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.toString() << " vs " << expected.toString();
}

TEST(Quaternion, EulerAnglesRotateAboutZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // The two-angle rows fix the order. For {90, 0, 90}, Z takes (1,0,0) to (0,1,0) and X takes
    // that to (0,0,1); with X first the result would be (0,1,0).
    const Case cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z first, then X
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z first, then Y
        {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // X first, then Y
        {{0, 0, 0}, {3, -2, 1}, {3, -2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.euler.toString());
        expectNear(Quaternion::euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quaternion, EulerAnglesComeBackInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 720}, {0, 0, 0}},
        {{45, 200, 300}, {45, 200, 300}},
        {{90, 30, 0}, {90, 30, 0}},      // gimbal lock: the turn is put on Y
        {{270, 30, 0}, {270, 30, 0}},
        {{100, 0, 0}, {80, 180, 180}},   // the same rotation, spelled with X in -90..90
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.toString());
        const Quaternion q = Quaternion::euler(c.in);
        // The tolerance is wider here because near 90 degrees the sine is almost flat, so a tiny
        // float error becomes a visible angle error.
        expectNear(q.eulerAngles(), c.out, 2e-2f);
        const Vector3 probe{0.3f, -0.5f, 0.8f};
        // Whatever angles come back, they must describe the same rotation as the original
        // quaternion.
        expectNear(Quaternion::euler(q.eulerAngles()) * probe, q * probe);
    }
}

TEST(Quaternion, ProductsComposeAndTheInverseUndoes) {
    const Quaternion a = Quaternion::euler({30, 40, 50});
    const Quaternion b = Quaternion::angleAxis(70, {1, 2, 3});
    const Vector3 v{1, -2, 0.5f};
    // In a product the right factor turns the vector first.
    expectNear((a * b) * v, a * (b * v));
    expectNear(a.inverse() * (a * v), v);
    // The axis has length 5 and must be normalised; the zero axis below gives no direction and
    // means no turn.
    expectNear(Quaternion::angleAxis(90, {0, 0, 5}) * Vector3{1, 0, 0}, {0, 1, 0});
    expectNear(Quaternion::angleAxis(45, {0, 0, 0}) * v, v);
    EXPECT_EQ(Quaternion{}, Quaternion::identity());
}

TEST(Vector3, ArithmeticAndTextForm) {
    const Vector3 a{1, 2, 3};
    const Vector3 b{-2, 0.5f, 4};
    EXPECT_EQ(a + b, (Vector3{-1, 2.5f, 7}));
    EXPECT_EQ(a - b, (Vector3{3, 1.5f, -1}));
    EXPECT_EQ(a * 2, (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::scale(a, b), (Vector3{-2, 1, 12}));
    EXPECT_FLOAT_EQ(Vector3::dot(a, b), 11);
    EXPECT_EQ(Vector3::cross({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
    EXPECT_FLOAT_EQ((Vector3{3, 4, 0}).magnitude(), 5);
    EXPECT_EQ((Vector3{1, -2.5f, 1.0f / 3}).toString(), "(1.00, -2.50, 0.33)");
}

}  // namespace
