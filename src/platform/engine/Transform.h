// Transform — placement of a scene object: local position, rotation and
// scale relative to its parent, and the world values that follow from the
// parent chain.  Owned by its scene object and destroyed with it.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

class SceneObject;

class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& sceneObject() const noexcept { return owner_; }
    // The parent's transform, or null at a root.
    Transform* parent() const noexcept;

    Vector3 localPosition() const noexcept { return localPosition_; }
    void setLocalPosition(Vector3 position) noexcept { localPosition_ = position; }
    Quaternion localRotation() const noexcept { return localRotation_; }
    void setLocalRotation(Quaternion rotation) noexcept { localRotation_ = rotation.normalized(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { localRotation_ = Quaternion::euler(degrees); }
    Vector3 localScale() const noexcept { return localScale_; }
    void setLocalScale(Vector3 scale) noexcept { localScale_ = scale; }

    Vector3 position() const;
    void setPosition(Vector3 position);
    Quaternion rotation() const;
    void setRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    // Product of the local scales up the chain (exact without rotated,
    // unevenly scaled ancestors).
    Vector3 lossyScale() const;

    // A point in this transform's local space, in world space, and back.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;

private:
    friend class Engine;
    friend class SceneObject;

    // Sets the local values that give these world values under the current parent.
    void placeInWorld(Vector3 position, Quaternion rotation, Vector3 lossyScale);

    SceneObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
