// AnimationClip — channel bindings, wrapping and sampling.
#include "platform/engine/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

// Holds at most one curve for each path, vector and axis, and writes the curves' values into
// transforms. setCurve() turns a property name into a binding; sampleAnimation() wraps the time
// once, then changes one component per binding through axisOf(), which refers into the vector it
// is given. Curves without keys are never stored, and length() depends on that.
float& axisOf(Vector3& vector, int axis) { return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z; }

}  // namespace

void AnimationClip::setCurve(const std::string& relativePath, const std::string& property,
                             const AnimationCurve& curve) {
    // "localScale.y" splits into "localScale" and "y". Without a dot the vector part is empty, so
    // the name is refused below.
    const std::size_t dot = property.rfind('.');
    const std::string vector = property.substr(0, dot == std::string::npos ? 0 : dot);
    const std::string axis = dot == std::string::npos ? "" : property.substr(dot + 1);
    Vector kind;
    if (vector == "localPosition")
        kind = Vector::Position;
    else if (vector == "localScale")
        kind = Vector::Scale;
    else if (vector == "localEulerAngles")
        kind = Vector::Euler;
    else
        throw std::invalid_argument("an animation clip cannot animate '" + property +
                                    "': use localPosition, localScale or localEulerAngles with .x, .y or .z");
    if (axis != "x" && axis != "y" && axis != "z")
        throw std::invalid_argument("an animation clip cannot animate '" + property + "': the axis is x, y or z");
    const int index = axis[0] - 'x';
    // Reached only once the name has passed both checks, so a bad property leaves the old bindings
    // as they were.
    std::erase_if(bindings_, [&](const Binding& binding) {
        return binding.path == relativePath && binding.vector == kind && binding.axis == index;
    });
    if (curve.length() > 0) bindings_.push_back({relativePath, kind, index, curve});
}

float AnimationClip::length() const noexcept {
    float last = 0.0f;
    // Keys are in time order, so the last is the latest. Starting from 0 keeps the length from
    // going negative when all keys lie before 0.
    for (const Binding& binding : bindings_) last = std::max(last, binding.curve.keys().back().time);
    return last;
}

float AnimationClip::wrappedTime(float time) const {
    const float end = length();
    // A clip with no bindings or no extent has only time 0, and the wrapping below never gets a
    // zero length.
    if (end <= 0.0f) return 0.0f;
    switch (wrapMode) {
    case WrapMode::Loop: return Math::repeat(time, end);
    case WrapMode::PingPong: return Math::pingPong(time, end);
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
    }
    // With an end of 2, a time of 3 gives 2 and a time of -1 gives 0.
    return Math::clamp(time, 0.0f, end);
}

void AnimationClip::sampleAnimation(SceneObject& root, float time) const {
    const float at = wrappedTime(time);
    for (const Binding& binding : bindings_) {
        SceneObject* target = binding.path.empty() ? &root : root.find(binding.path);
        if (!target) continue;
        Transform& transform = target->transform();
        const float value = binding.curve.evaluate(at);
        switch (binding.vector) {
        case Vector::Position: {
            // The whole vector is read and written back so that the two other axes keep their
            // values.
            Vector3 position = transform.localPosition();
            axisOf(position, binding.axis) = value;
            transform.setLocalPosition(position);
            break;
        }
        case Vector::Scale: {
            Vector3 scale = transform.localScale();
            axisOf(scale, binding.axis) = value;
            transform.setLocalScale(scale);
            break;
        }
        case Vector::Euler: {
            Vector3 euler = transform.localEulerAngles();
            axisOf(euler, binding.axis) = value;
            transform.setLocalEulerAngles(euler);
            break;
        }
        }
    }
}

}  // namespace engine
