// EngineGeometry_lua — rectangles, boxes, rays and planes.
#include "script/EngineGeometry.h"

#include <optional>

#include "platform/engine/Bounds.h"
#include "platform/engine/Plane.h"
#include "platform/engine/Ray.h"
#include "platform/engine/Ray2D.h"
#include "platform/engine/Rect.h"
#include "platform/lua/Class.h"
#include "platform/lua/Value.h"

namespace KSFramework {
namespace {

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Ray2D;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Binds the engine's plain geometric values, with lambdas and small helpers where an engine type
// does not fit the binding as it stands. Rect is built through a helper, and a plane's optional
// hit is turned into two Lua results. Tests such as Contains and Intersects leave their shapes
// unchanged, while Encapsulate, SetMinMax and the setters change the object they are called on.
lua::Owned<Rect> makeRect(float x, float y, float width, float height) {
    return {std::make_shared<Rect>(Rect{x, y, width, height})};
}

// hit, distance: (false, 0) when the ray misses.
lua::Results raycast(const Plane& plane, const Ray& ray) {
    // Scripts write `local hit, distance = plane:Raycast(ray)`. A hit at 2.5 gives (true, 2.5).
    // Test the first result, not the distance: a hit can also lie at 0, where the ray starts on
    // the plane.
    const std::optional<float> along = plane.raycast(ray);
    return {lua::Value(along.has_value()), lua::Value(static_cast<double>(along.value_or(0.0f)))};
}

void registerRect(lua::Env& env) {
    // The edges and centre are derived and read-only; move the rectangle through `x` and `y`.
    // Without `__eq`, Lua's == would tell whether two values are the same object, not whether
    // their numbers agree.
    lua::Class<Rect>(env, "Engine.Rect")
        .constructor<>()
        .constructor(&makeRect)
        .field("x", &Rect::x)
        .field("y", &Rect::y)
        .field("width", &Rect::width)
        .field("height", &Rect::height)
        .property("xMin", [](const Rect& r) { return r.x; })
        .property("yMin", [](const Rect& r) { return r.y; })
        .property("xMax", [](const Rect& r) { return r.xMax(); })
        .property("yMax", [](const Rect& r) { return r.yMax(); })
        .property("center", [](const Rect& r) { return r.center(); })
        .method("Contains", [](const Rect& r, Vector2 point) { return r.contains(point); })
        .method("Overlaps", [](const Rect& r, const Rect& other) { return r.overlaps(other); })
        .metamethod("__eq", [](const Rect& a, const Rect& b) { return a == b; });
}

void registerBounds(lua::Env& env) {
    // Only the centre and the half-size are stored. Assigning `size` halves it into `extents` and
    // keeps the centre, so a size of (4, 2, 6) gives extents (2, 1, 3). `min` and `max` have no
    // setter; SetMinMax takes both corners together.
    lua::Class<Bounds>(env, "Engine.Bounds")
        .constructor<>()
        .constructor<Vector3, Vector3>()
        .field("center", &Bounds::center)
        .field("extents", &Bounds::extents)
        .property("size", [](const Bounds& b) { return b.size(); },
                  [](Bounds& b, Vector3 size) { b.extents = size * 0.5f; })
        .property("min", [](const Bounds& b) { return b.min(); })
        .property("max", [](const Bounds& b) { return b.max(); })
        .method("Contains", [](const Bounds& b, Vector3 point) { return b.contains(point); })
        .method("Encapsulate", [](Bounds& b, Vector3 point) { b.encapsulate(point); })
        .method("SetMinMax", [](Bounds& b, Vector3 low, Vector3 high) { b.setMinMax(low, high); })
        .method("Intersects", [](const Bounds& b, const Bounds& other) { return b.intersects(other); })
        .metamethod("__eq", [](const Bounds& a, const Bounds& b) { return a == b; });
}

void registerRays(lua::Env& env) {
    // Origin and direction go through accessor pairs, not fields, so a direction assigned by a
    // script passes through setDirection just as one from host code does.
    lua::Class<Ray>(env, "Engine.Ray")
        .constructor<Vector3, Vector3>()
        .property("origin", &Ray::origin, &Ray::setOrigin)
        .property("direction", &Ray::direction, &Ray::setDirection)
        .method("GetPoint", &Ray::getPoint);
    lua::Class<Ray2D>(env, "Engine.Ray2D")
        .constructor<Vector2, Vector2>()
        .property("origin", &Ray2D::origin, &Ray2D::setOrigin)
        .property("direction", &Ray2D::direction, &Ray2D::setDirection)
        .method("GetPoint", &Ray2D::getPoint);
    // The second argument picks the constructor: a vector or a number. `normal` and `distance` are
    // read-only, so a different plane means making a new one.
    lua::Class<Plane>(env, "Engine.Plane")
        .constructor<Vector3, Vector3>()
        .constructor<Vector3, float>()
        .property("normal", &Plane::normal)
        .property("distance", &Plane::distance)
        .method("GetDistanceToPoint", &Plane::getDistanceToPoint)
        .method("GetSide", &Plane::getSide)
        .method("ClosestPointOnPlane", &Plane::closestPointOnPlane)
        .method("Raycast", &raycast);
}

}  // namespace

void RegisterEngineGeometryGlue(lua::Env& env) {
    registerRect(env);
    registerBounds(env);
    registerRays(env);
}

}  // namespace KSFramework
