// StandardComponents — registers the engine's own component classes
// (particle system, colliders, renderers, camera, animation players) with ComponentTypes under their
// class names, so that templates and scripts can add them by name.  Called
// once at start-up by whoever boots the engine; calling it again is harmless.
#pragma once

namespace engine {

void registerStandardComponents();

}  // namespace engine
