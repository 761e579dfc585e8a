// TweenShortcuts_lua — Engine.TweenShortcuts: each placement shortcut takes
// an Engine.Vector3 or its three numbers.
#include "platform/tween/TweenShortcuts.h"

#include "platform/engine/Transform.h"
#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {
namespace {

using engine::Transform;
using engine::Vector3;
using Result = std::shared_ptr<Tweener>;
using Axis = TweenShortcuts::Axis;

// Packs the three loose numbers into a Vector3 and forwards to the shortcut of the same name,
// giving scripts a second form beside the one that takes a whole Vector3.
Result move(Transform* t, float x, float y, float z, double d) { return TweenShortcuts::move(t, {x, y, z}, d); }
Result localMove(Transform* t, float x, float y, float z, double d) { return TweenShortcuts::localMove(t, {x, y, z}, d); }
// The axis is fixed here, so scripts choose it by the function name and pass just one target
// number. The same holds for Y and Z.
Result moveX(Transform* t, float to, double d) { return TweenShortcuts::moveAxis(t, Axis::X, to, d); }
Result moveY(Transform* t, float to, double d) { return TweenShortcuts::moveAxis(t, Axis::Y, to, d); }
Result moveZ(Transform* t, float to, double d) { return TweenShortcuts::moveAxis(t, Axis::Z, to, d); }
Result scale(Transform* t, float x, float y, float z, double d) { return TweenShortcuts::scale(t, {x, y, z}, d); }
// Repeats one number on all three axes: 2 becomes {2, 2, 2}.
Result scaleUniform(Transform* t, float to, double d) { return TweenShortcuts::scale(t, {to, to, to}, d); }
Result rotate(Transform* t, float x, float y, float z, double d) { return TweenShortcuts::rotate(t, {x, y, z}, d); }
Result localRotate(Transform* t, float x, float y, float z, double d) {
    return TweenShortcuts::localRotate(t, {x, y, z}, d);
}

}  // namespace

// Binds several functions under one script name. The vector and three-number forms differ in
// argument count, 3 against 5. Scale's vector and uniform forms both take 3 arguments and differ
// just in the type of the second, so keep those types distinct when adding another form.
void registerTweenShortcutsGlue(lua::Env& env) {
    lua::Class<TweenShortcuts>(env, "Engine.TweenShortcuts")
        .staticMethod("Move", &TweenShortcuts::move)
        .staticMethod("Move", &move)
        .staticMethod("MoveX", &moveX)
        .staticMethod("MoveY", &moveY)
        .staticMethod("MoveZ", &moveZ)
        .staticMethod("LocalMove", &TweenShortcuts::localMove)
        .staticMethod("LocalMove", &localMove)
        .staticMethod("Scale", &TweenShortcuts::scale)
        .staticMethod("Scale", &scale)
        .staticMethod("Scale", &scaleUniform)
        .staticMethod("Rotate", &TweenShortcuts::rotate)
        .staticMethod("Rotate", &rotate)
        .staticMethod("LocalRotate", &TweenShortcuts::localRotate)
        .staticMethod("LocalRotate", &localRotate)
        .staticMethod("Fade", &TweenShortcuts::fade)
        .staticMethod("Color", &TweenShortcuts::color);
}

}  // namespace tween
