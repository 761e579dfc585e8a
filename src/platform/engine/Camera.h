// Camera — a scene camera, and the lookup of the engine's main camera.
//
// The scene has at most one main camera at a time: the first enabled camera
// marked `isMain` on an object active in the hierarchy, searched depth first in
// root order (the order Engine::find uses).  Host code asks for it each time
// it needs it instead of keeping it, so that a camera switched, moved or
// destroyed by the game is never used stale.
#pragma once

#include "platform/engine/Behaviour.h"

#include <memory>

namespace engine {

class Camera : public Behaviour {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Camera>(*this); }

    // The main camera of the current engine; null when no engine runs or no
    // active object carries a camera marked main.
    static Camera* main();

    // Marks this camera as a candidate for the main camera.
    bool isMain = false;
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height, in world units
    float depth = 0.0f;             // cameras draw in increasing depth
};

}  // namespace engine
