// TweenShortcuts — tracks over a transform's getters and setters.
#include "platform/tween/TweenShortcuts.h"

#include <stdexcept>

#include "platform/engine/Transform.h"
#include "platform/tween/TweenManager.h"

namespace tween {
namespace {

using engine::Transform;
using engine::Vector3;

// A running tweener of `transform` over a track of (transform) -> T and
// (transform, T); the track does nothing once the transform is gone.
template <class T, class Get, class Set>
std::shared_ptr<Tweener> transformTween(Transform* transform, Get get, Set set, T to, double duration) {
    if (!transform) throw std::invalid_argument("no transform to tween");
    // The closures below run long after this call, so they hold this reference and not the raw
    // pointer, and ask it anew each time.
    const engine::Ref<Transform> ref(transform);
    auto track = std::make_unique<ValueTrack<T>>(
        [ref, get] {
            const Transform* live = ref.get();
            // The zero value only fills the return type; the setter writes nothing once the
            // transform is gone.
            return live ? get(*live) : T{};
        },
        [ref, set](T value) {
            if (Transform* live = ref.get()) set(*live, value);
        },
        to);
    auto tweener = std::make_shared<Tweener>(std::move(track), duration);
    // Set before the tween is added, so its first step already knows the target. It is the
    // transform itself, so TweenManager::killTarget finds the tween by the transform's pointer.
    tweener->setTarget(engine::Ref<engine::Object>(ref));
    TweenManager::add(tweener);
    return tweener;
}

// Returns a reference into the caller's vector, so one function serves both reading and writing;
// it is valid only as long as that vector.
float& axisOf(Vector3& vector, TweenShortcuts::Axis axis) {
    switch (axis) {
    case TweenShortcuts::Axis::X: return vector.x;
    case TweenShortcuts::Axis::Y: return vector.y;
    default: return vector.z;
    }
}

}  // namespace

// The track's type follows from `to`: a Vector3 here, so all three coordinates are written at each
// move, while moveAxis passes a float.
std::shared_ptr<Tweener> TweenShortcuts::move(Transform* transform, Vector3 to, double duration) {
    return transformTween(
        transform, [](const Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.setPosition(v); }, to, duration);
}

std::shared_ptr<Tweener> TweenShortcuts::moveAxis(Transform* transform, Axis axis, float to, double duration) {
    return transformTween(
        transform,
        [axis](const Transform& t) {
            Vector3 position = t.position();
            return axisOf(position, axis);
        },
        [axis](Transform& t, float value) {
            // The position is read afresh at each write, so only the chosen axis changes: at (1,
            // 2, 3) a value of 5 for Y writes (1, 5, 3). Tweens on different axes of one transform
            // can therefore run together.
            Vector3 position = t.position();
            axisOf(position, axis) = value;
            t.setPosition(position);
        },
        to, duration);
}

std::shared_ptr<Tweener> TweenShortcuts::localMove(Transform* transform, Vector3 to, double duration) {
    return transformTween(
        transform, [](const Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.setLocalPosition(v); }, to, duration);
}

std::shared_ptr<Tweener> TweenShortcuts::scale(Transform* transform, Vector3 to, double duration) {
    return transformTween(
        transform, [](const Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 v) { t.setLocalScale(v); }, to, duration);
}

// All three angles are written together. One that reads 350 at the start and is sent to 10 turns
// back through 340 degrees, not on through 20.
std::shared_ptr<Tweener> TweenShortcuts::rotate(Transform* transform, Vector3 to, double duration) {
    return transformTween(
        transform, [](const Transform& t) { return t.eulerAngles(); },
        [](Transform& t, Vector3 v) { t.setEulerAngles(v); }, to, duration);
}

std::shared_ptr<Tweener> TweenShortcuts::localRotate(Transform* transform, Vector3 to, double duration) {
    return transformTween(
        transform, [](const Transform& t) { return t.localEulerAngles(); },
        [](Transform& t, Vector3 v) { t.setLocalEulerAngles(v); }, to, duration);
}

// Only alpha is tweened; the colour is read again at each write, so changes made elsewhere to the
// other channels survive. With (0.2, 0.4, 0.6, 1) and a value of 0.5, the setter gets (0.2, 0.4,
// 0.6, 0.5). No target is set, so whatever the getter and setter use must last as long as the
// tween.
std::shared_ptr<Tweener> TweenShortcuts::fade(ColorGetter getter, ColorSetter setter, float alpha, double duration) {
    if (!getter || !setter) throw std::invalid_argument("a fade needs a colour getter and setter");
    auto track = std::make_unique<ValueTrack<float>>(
        [getter] { return getter().a; },
        [getter, setter](float value) {
            engine::Color color = getter();
            color.a = value;
            setter(color);
        },
        alpha);
    auto tweener = std::make_shared<Tweener>(std::move(track), duration);
    TweenManager::add(tweener);
    return tweener;
}

// Unlike fade, this writes the whole colour at each move, so a channel changed elsewhere meanwhile
// is overwritten. It sets no target either, so killTarget does not find it by the coloured object;
// the returned tween or an id serves for that.
std::shared_ptr<Tweener> TweenShortcuts::color(ColorGetter getter, ColorSetter setter, engine::Color to,
                                               double duration) {
    if (!getter || !setter) throw std::invalid_argument("a colour tween needs a colour getter and setter");
    auto tweener = std::make_shared<Tweener>(
        std::make_unique<ValueTrack<engine::Color>>(std::move(getter), std::move(setter), to), duration);
    TweenManager::add(tweener);
    return tweener;
}

}  // namespace tween
