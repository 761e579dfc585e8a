// AnimationClip — curves over time for the transform channels of a scene
// object and its descendants, sampled by Animation and Animator.
//
// A curve is bound to a relative path ("" for the animated object itself,
// "arm/hand" for a descendant, as SceneObject::find reads it) and to one of
// the channels localPosition.x|y|z, localScale.x|y|z or
// localEulerAngles.x|y|z.  The clip's length is the time of its last key.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Object.h"
#include "platform/engine/WrapMode.h"

namespace engine {

class SceneObject;

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = "") : Object(std::move(name)) {}

    float frameRate = 60.0f;
    WrapMode wrapMode = WrapMode::Once;

    // Binds `curve` to the channel, replacing what was bound there; a curve
    // without keys removes the binding.  Throws std::invalid_argument for a
    // channel other than those above.
    void setCurve(const std::string& relativePath, const std::string& property, const AnimationCurve& curve);
    void clearCurves() noexcept { bindings_.clear(); }
    bool empty() const noexcept { return bindings_.empty(); }
    float length() const noexcept;

    // `time` mapped into the clip by its wrap mode.
    float wrappedTime(float time) const;
    // Sets every bound channel of `root` and its descendants to the curves'
    // values at `time` (wrapped); paths that find no object are skipped.
    void sampleAnimation(SceneObject& root, float time) const;

private:
    enum class Vector { Position, Scale, Euler };
    struct Binding {
        std::string path;
        Vector vector;
        int axis;  // 0 x, 1 y, 2 z
        AnimationCurve curve;
    };

    std::vector<Binding> bindings_;
};

}  // namespace engine
