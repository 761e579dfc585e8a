// StandardComponentCodecs — registers the engine's own component classes
// (registerStandardComponents, plus SpriteRenderer) and their serialisation
// hooks, so that templates in bundles can carry particle systems, box and
// sphere colliders, renderers and sprite renderers.  Every Engine calls it
// when it is made; the packer, which writes templates without an engine,
// calls it itself.  Calling it again does nothing.
#pragma once

namespace engine {

void registerStandardComponentCodecs();

}  // namespace engine
