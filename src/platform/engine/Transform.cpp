// Transform — world values along the parent chain.
#include "platform/engine/Transform.h"

#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

// a / b per component; a zero scale maps everything to 0 and back to 0.
Vector3 divide(Vector3 a, Vector3 b) {
    // Avoids infinities and NaN on a flattened axis: (6, 4, 1) by (2, 0, 1) gives (3, 0, 1).
    auto part = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {part(a.x, b.x), part(a.y, b.y), part(a.z, b.z)};
}

}  // namespace

// The hierarchy lives in the scene objects; this looks it up on each call, so world values follow
// a reparenting at once.
Transform* Transform::parent() const noexcept {
    SceneObject* above = owner_.parent();
    return above ? &above->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* above = parent();
    return above ? above->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 position) {
    const Transform* above = parent();
    localPosition_ = above ? above->inverseTransformPoint(position) : position;
}

Quaternion Transform::rotation() const {
    const Transform* above = parent();
    // The parent's rotation stands on the left, so the local one is applied first.
    return above ? above->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quaternion rotation) {
    const Transform* above = parent();
    // The inverse on the left cancels the parent's factor in rotation(); setLocalRotation then
    // normalises the result.
    setLocalRotation(above ? above->rotation().inverse() * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* above = parent();
    return above ? Vector3::scale(above->lossyScale(), localScale_) : localScale_;
}

void Transform::placeInWorld(Vector3 position, Quaternion rotation, Vector3 lossyScale) {
    setPosition(position);
    setRotation(rotation);
    const Transform* above = parent();
    // Undoes the product in lossyScale: a world scale of 6 under a parent scale of 2 gives a local
    // 3.
    localScale_ = above ? divide(lossyScale, above->lossyScale()) : lossyScale;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then move. With scale 2, no rotation and position (5, 0, 0), the point
    // (1, 0, 0) becomes (7, 0, 0).
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
    const Transform* above = parent();
    return above ? above->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    const Transform* above = parent();
    // Ancestors are undone first, from the root down; then this transform's move, rotation and
    // scale are undone in that order.
    const Vector3 inParent = above ? above->inverseTransformPoint(world) : world;
    return divide(localRotation_.inverse() * (inParent - localPosition_), localScale_);
}

}  // namespace engine
