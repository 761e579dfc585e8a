// RenderMode — where a canvas of the engine's own interface is drawn: over
// the screen, in front of a camera, or as an object in the world.
#pragma once

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

}  // namespace engine
