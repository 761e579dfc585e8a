// TweenShortcuts — tweens of a transform's placement and of colours, made
// running: each takes its start value when it starts and has the transform
// as its target, so it ends (without touching it) once the transform's
// scene object is destroyed.  Each throws std::invalid_argument for a
// missing transform, getter or setter, or a bad duration.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Transform;
}

namespace tween {

class TweenShortcuts {
public:
    TweenShortcuts() = delete;

    enum class Axis { X, Y, Z };

    // World position, one world axis, local position.
    static std::shared_ptr<Tweener> move(engine::Transform* transform, engine::Vector3 to, double duration);
    static std::shared_ptr<Tweener> moveAxis(engine::Transform* transform, Axis axis, float to, double duration);
    static std::shared_ptr<Tweener> localMove(engine::Transform* transform, engine::Vector3 to, double duration);
    // Local scale.
    static std::shared_ptr<Tweener> scale(engine::Transform* transform, engine::Vector3 to, double duration);
    // World and local rotation as Euler angles in degrees, each angle
    // running the plain difference (no shortest way round).
    static std::shared_ptr<Tweener> rotate(engine::Transform* transform, engine::Vector3 to, double duration);
    static std::shared_ptr<Tweener> localRotate(engine::Transform* transform, engine::Vector3 to, double duration);

    using ColorGetter = std::function<engine::Color()>;
    using ColorSetter = std::function<void(engine::Color)>;
    // A colour's alpha to `alpha`, its other channels kept.
    static std::shared_ptr<Tweener> fade(ColorGetter getter, ColorSetter setter, float alpha, double duration);
    // A colour to another, every channel.
    static std::shared_ptr<Tweener> color(ColorGetter getter, ColorSetter setter, engine::Color to, double duration);
};

}  // namespace tween
