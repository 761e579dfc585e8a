// EngineMath_lua — vectors, quaternions and scalar functions.
#include "script/EngineMath.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/Vector4.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// "(1.00, 2.00)": two decimals, as the engine's log writes vectors.
std::string text(std::initializer_list<float> parts) {
    // The opening bracket is the only character before the first number, so a size above 1 means
    // that a number is already there and a comma is due. For {1, 2} the string grows from "(" to
    // "(1.00", then "(1.00, 2.00", and the bracket is closed on return.
    std::string out = "(";
    char number[32];
    for (const float part : parts) {
        std::snprintf(number, sizeof number, "%.2f", part);
        if (out.size() > 1) out += ", ";
        out += number;
    }
    return out + ")";
}

// One overload per type lets the vectorMembers template call textOf(v) whatever V is. They must
// stand above that template: the engine types live in another namespace, so an overload declared
// later would not be found when the template is instantiated.
std::string textOf(const Vector2& v) { return text({v.x, v.y}); }
std::string textOf(const Vector3& v) { return text({v.x, v.y, v.z}); }
std::string textOf(const Vector4& v) { return text({v.x, v.y, v.z, v.w}); }
// Shows the four raw components, not angles in degrees; scripts that want those read
// `eulerAngles`.
std::string textOf(const Quaternion& q) { return text({q.x, q.y, q.z, q.w}); }

// What the three vector types share.
template <class V>
void vectorMembers(lua::Class<V>& cls) {
    // `__mul` is bound twice because Lua passes operands in the order written: v * 2 arrives as
    // (V, float) and 2 * v as (float, V). Division has only the vector-first form. `normalized`
    // returns a new vector, while Normalize overwrites the one it is called on. `sqrMagnitude` is
    // the dot product of the vector with itself, so (3, 4) gives 25 where `magnitude` gives 5; it
    // avoids the square root when lengths are only compared.
    cls.staticProperty("zero", [] { return V::zero(); })
        .staticProperty("one", [] { return V::one(); })
        .staticMethod("Dot", [](V a, V b) { return V::dot(a, b); })
        .staticMethod("Lerp", [](V a, V b, float t) { return V::lerp(a, b, t); })
        .staticMethod("Distance", [](V a, V b) { return V::distance(a, b); })
        .property("magnitude", [](const V& v) { return v.magnitude(); })
        .property("sqrMagnitude", [](const V& v) { return V::dot(v, v); })
        .property("normalized", [](const V& v) { return v.normalized(); })
        .method("Normalize", [](V& v) { v = v.normalized(); })
        .method("ToString", [](const V& v) { return textOf(v); })
        .metamethod("__add", [](V a, V b) { return a + b; })
        .metamethod("__sub", [](V a, V b) { return a - b; })
        .metamethod("__mul", [](V a, float k) { return a * k; })
        .metamethod("__mul", [](float k, V a) { return a * k; })
        .metamethod("__div", [](V a, float k) { return a / k; })
        .metamethod("__unm", [](V a) { return -a; })
        .metamethod("__eq", [](V a, V b) { return a == b; })
        .metamethod("__tostring", [](const V& v) { return textOf(v); });
}

void registerVectors(lua::Env& env) {
    // The class is a named variable, not a temporary as in the other registrations, because
    // vectorMembers takes it by non-const reference to add the shared members.
    lua::Class<Vector2> vector2(env, "Engine.Vector2");
    vector2.constructor<>().constructor<float, float>().field("x", &Vector2::x).field("y", &Vector2::y);
    vectorMembers(vector2);

    // The named directions, Cross and Scale are added for this type alone; the members common to
    // all three vectors follow from vectorMembers.
    lua::Class<Vector3> vector3(env, "Engine.Vector3");
    vector3.constructor<>()
        .constructor<float, float, float>()
        .field("x", &Vector3::x)
        .field("y", &Vector3::y)
        .field("z", &Vector3::z)
        .staticProperty("up", [] { return Vector3::up(); })
        .staticProperty("forward", [] { return Vector3::forward(); })
        .staticProperty("right", [] { return Vector3::right(); })
        .staticMethod("Cross", [](Vector3 a, Vector3 b) { return Vector3::cross(a, b); })
        .staticMethod("Scale", [](Vector3 a, Vector3 b) { return Vector3::scale(a, b); });
    vectorMembers(vector3);

    lua::Class<Vector4> vector4(env, "Engine.Vector4");
    vector4.constructor<>()
        .constructor<float, float, float, float>()
        .field("x", &Vector4::x)
        .field("y", &Vector4::y)
        .field("z", &Vector4::z)
        .field("w", &Vector4::w);
    vectorMembers(vector4);
}

void registerQuaternion(lua::Env& env) {
    // Euler takes three numbers or one vector, in degrees, and both forms reach the same engine
    // call: Euler(0, 90, 0) equals Euler(Vector3(0, 90, 0)). The right operand chooses the meaning
    // of `*`: another quaternion combines the two rotations, a Vector3 is rotated. The quaternion
    // must be on the left, since no form takes the vector first.
    lua::Class<Quaternion>(env, "Engine.Quaternion")
        .constructor<>()
        .constructor<float, float, float, float>()
        .field("x", &Quaternion::x)
        .field("y", &Quaternion::y)
        .field("z", &Quaternion::z)
        .field("w", &Quaternion::w)
        .staticProperty("identity", [] { return Quaternion::identity(); })
        .staticMethod("Euler", [](float x, float y, float z) { return Quaternion::euler({x, y, z}); })
        .staticMethod("Euler", [](Vector3 degrees) { return Quaternion::euler(degrees); })
        .staticMethod("AngleAxis", &Quaternion::angleAxis)
        .staticMethod("Slerp", &Quaternion::slerp)
        .staticMethod("Angle", &Quaternion::angle)
        .staticMethod("Dot", [](Quaternion a, Quaternion b) { return Quaternion::dot(a, b); })
        .staticMethod("Inverse", [](Quaternion q) { return q.inverse(); })
        .property("eulerAngles", [](const Quaternion& q) { return q.eulerAngles(); })
        .property("normalized", [](const Quaternion& q) { return q.normalized(); })
        .metamethod("__mul", [](Quaternion a, Quaternion b) { return a * b; })
        .metamethod("__mul", [](Quaternion q, Vector3 v) { return q * v; })
        .metamethod("__eq", [](Quaternion a, Quaternion b) { return a == b; })
        .metamethod("__tostring", [](const Quaternion& q) { return textOf(q); });
}

// Whole numbers of a float, as Lua integers; out of range (or NaN) is an error.
std::int64_t whole(double value) {
    // The test is written as a negated "less than" because comparisons with NaN are false, so NaN
    // fails it along with infinities and large values. The limit lies just under 2^63, about
    // 9.223e18, beyond which the cast to a 64-bit integer is undefined in C++. Callers round
    // first, so the cast has no fraction left to drop.
    if (!(std::abs(value) < 9.2e18)) throw lua::Error("the number " + std::to_string(value) + " has no integer value");
    return static_cast<std::int64_t>(value);
}

void registerMath(lua::Env& env) {
    using engine::Math;
    // Entries written as lambdas over `double` keep Lua's full precision, and trigonometry works
    // in radians: pass 90 * Deg2Rad for a right angle. Floor, Ceil and Round return floating-point
    // numbers, while the ToInt forms go through `whole` and return Lua integers or raise its
    // error: Floor(-2.5) is -3.0 and FloorToInt(-2.5) is -3. Rounding follows the current
    // floating-point mode, by default 2.5 to 2 and 3.5 to 4. If one argument of Min or Max is NaN,
    // the other is returned.
    lua::Class<Math>(env, "Engine.Math")
        .staticProperty("PI", [] { return Math::PI; })
        .staticProperty("Deg2Rad", [] { return Math::Deg2Rad; })
        .staticProperty("Rad2Deg", [] { return Math::Rad2Deg; })
        .staticProperty("Epsilon", [] { return Math::Epsilon; })
        .staticProperty("Infinity", [] { return Math::Infinity; })
        .staticMethod("Clamp", &Math::clamp)
        .staticMethod("Clamp01", &Math::clamp01)
        .staticMethod("Lerp", &Math::lerp)
        .staticMethod("LerpUnclamped", &Math::lerpUnclamped)
        .staticMethod("InverseLerp", &Math::inverseLerp)
        .staticMethod("MoveTowards", &Math::moveTowards)
        .staticMethod("SmoothStep", &Math::smoothStep)
        .staticMethod("Repeat", &Math::repeat)
        .staticMethod("PingPong", &Math::pingPong)
        .staticMethod("DeltaAngle", &Math::deltaAngle)
        .staticMethod("LerpAngle", &Math::lerpAngle)
        .staticMethod("Approximately", &Math::approximately)
        .staticMethod("Sign", &Math::sign)
        .staticMethod("Abs", [](double v) { return std::abs(v); })
        .staticMethod("Min", [](double a, double b) { return std::fmin(a, b); })
        .staticMethod("Max", [](double a, double b) { return std::fmax(a, b); })
        .staticMethod("Sqrt", [](double v) { return std::sqrt(v); })
        .staticMethod("Pow", [](double a, double b) { return std::pow(a, b); })
        .staticMethod("Sin", [](double v) { return std::sin(v); })
        .staticMethod("Cos", [](double v) { return std::cos(v); })
        .staticMethod("Tan", [](double v) { return std::tan(v); })
        .staticMethod("Atan2", [](double y, double x) { return std::atan2(y, x); })
        .staticMethod("Floor", [](double v) { return std::floor(v); })
        .staticMethod("Ceil", [](double v) { return std::ceil(v); })
        // Halves go to the even neighbour.
        .staticMethod("Round", [](double v) { return std::nearbyint(v); })
        .staticMethod("FloorToInt", [](double v) { return whole(std::floor(v)); })
        .staticMethod("CeilToInt", [](double v) { return whole(std::ceil(v)); })
        .staticMethod("RoundToInt", [](double v) { return whole(std::nearbyint(v)); });
}

}  // namespace

// Each step opens its own classes and keeps nothing for the next; a new vector type belongs in
// registerVectors, with a textOf overload to go with it.
void RegisterEngineMathGlue(lua::Env& env) {
    registerVectors(env);
    registerQuaternion(env);
    registerMath(env);
}

}  // namespace KSFramework
