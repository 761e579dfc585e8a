// ShortcutsTest — a transform moved, scaled and rotated over frames, from
// where it is when the tween starts (or to it, reversed, or by an offset);
// colours faded; a destroyed target ends its tween untouched.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/TweenShortcuts.h"

namespace {

using engine::Vector3;
using tween::Ease;
using tween::TweenShortcuts;
using ShortcutsTest = TweenFixture;

// Tweens transforms and colours through the shortcuts and compares them with hand-worked points on
// the way and at the end. The tweens are advanced by the fixture's frames, so nothing moves
// between calls to frames(). Vectors are compared one component at a time with a tolerance of
// 0.001, which leaves room for float rounding.
void expectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

TEST_F(ShortcutsTest, MoveScaleAndRotateATransform) {
    engine::SceneObject* parent = engine.createObject("parent");
    // The offset parent tells world from local space: the box starts at 100 in the world but at 0
    // locally, so half way to 110 it reads 105 and 5.
    parent->transform().setPosition({100, 0, 0});
    engine::Transform& t = engine.createObject("box", parent)->transform();
    TweenShortcuts::move(&t, {110, 20, 0}, 4 * kFrame)->setEase(Ease::Linear);
    TweenShortcuts::scale(&t, {3, 3, 3}, 4 * kFrame)->setEase(Ease::Linear);
    TweenShortcuts::localRotate(&t, {0, 0, 90}, 4 * kFrame)->setEase(Ease::Linear);
    frames(2);
    expectNear(t.position(), {105, 10, 0});
    expectNear(t.localPosition(), {5, 10, 0});
    expectNear(t.localScale(), {2, 2, 2});
    expectNear(t.localEulerAngles(), {0, 0, 45});
    frames(2);
    expectNear(t.position(), {110, 20, 0});
    expectNear(t.localEulerAngles(), {0, 0, 90});
}

TEST_F(ShortcutsTest, RelativeReversedAndOneAxis) {
    engine::Transform& t = engine.createObject("box")->transform();
    t.setLocalPosition({1, 2, 3});
    // setRelative adds the given vector to the start: (1, 2, 3) + (10, 0, 0). An absolute move
    // would have taken y and z to 0.
    TweenShortcuts::localMove(&t, {10, 0, 0}, 2 * kFrame)->setRelative()->setEase(Ease::Linear);
    frames(2);
    expectNear(t.localPosition(), {11, 2, 3});
    // setFrom swaps the ends, so y starts at 8 and returns to its current 2; x and z must stay as
    // they are.
    TweenShortcuts::moveAxis(&t, TweenShortcuts::Axis::Y, 8, 2 * kFrame)->setFrom()->setEase(Ease::Linear);
    frames(1);
    expectNear(t.localPosition(), {11, 5, 3});  // from 8 back to 2, half way
    frames(1);
    expectNear(t.localPosition(), {11, 2, 3});
}

TEST_F(ShortcutsTest, ADestroyedTargetEndsItsTween) {
    engine::SceneObject* box = engine.createObject("box");
    engine::Transform* t = &box->transform();
    bool killed = false;
    auto tweener = TweenShortcuts::move(t, {10, 0, 0}, 10 * kFrame);
    tweener->onKill([&] { killed = true; });
    frames(1);
    // This ends the life of the transform that t points to, so t must not be used below. The tween
    // is killed in the next frame.
    engine.destroyImmediate(box);
    frames(1);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(tweener->isActive());
    EXPECT_EQ(tween::TweenManager::count(), 0u);
    EXPECT_THROW(TweenShortcuts::move(nullptr, {}, 1), std::invalid_argument);
}

TEST_F(ShortcutsTest, FadeChangesOnlyTheAlpha) {
    engine::Color color{0.2f, 0.4f, 0.6f, 1};
    auto get = [&] { return color; };
    auto set = [&](engine::Color c) { color = c; };
    // Alpha goes from 1 to 0 in two frames, passing 0.5 after the first.
    TweenShortcuts::fade(get, set, 0, 2 * kFrame)->setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(color.g, 0.4f);
    // The fade has to finish before the next tween starts, or both would write the alpha. The
    // colour tween then starts from alpha 0 and red 0.2, giving 0.5 and (0.2 + 1) / 2 = 0.6 half
    // way.
    frames(1);
    TweenShortcuts::color(get, set, {1, 1, 1, 1}, 2 * kFrame)->setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(color.r, 0.6f, 1e-4);
    EXPECT_NEAR(color.a, 0.5f, 1e-4);
    EXPECT_THROW(TweenShortcuts::fade(nullptr, set, 0, 1), std::invalid_argument);
}

}  // namespace
