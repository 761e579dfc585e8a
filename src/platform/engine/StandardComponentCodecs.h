// StandardComponentCodecs — registers the engine's own component classes
// (registerStandardComponents, plus SpriteRenderer) and their serialisation
// hooks, so that templates in bundles can carry particle systems, box and
// sphere colliders, renderers and sprite renderers.  Called once at start-up
// by whoever boots the engine; calling it again is harmless.
#pragma once

namespace engine {

void registerStandardComponentCodecs();

}  // namespace engine
