// BootScene — the scene a shipped client has from its first frame: the
// persistent boot object with its components (docs/boot-scene.md lists
// them).  `kshost run` builds it before the first frame.
#pragma once

namespace engine {
class Engine;
}

namespace KSFramework {

class BootScene {
public:
    BootScene() = delete;

    static void Build(engine::Engine& engine);
};

}  // namespace KSFramework
