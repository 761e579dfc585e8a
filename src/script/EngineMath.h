// EngineMath — the engine's vector and rotation types for scripts:
// Engine.Vector2, Engine.Vector3 and Engine.Vector4 (components as fields;
// + - * / and unary minus as operators, == by value; magnitude, normalized,
// Dot, Lerp, Distance, and Cross for Vector3), Engine.Quaternion (Euler,
// AngleAxis, Slerp, Angle, Dot, Inverse; q * q and q * v) and Engine.Math,
// the scalar functions and constants.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineMathGlue(lua::Env& env);

}  // namespace KSFramework
