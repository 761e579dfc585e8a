// BootScene — the scene a shipped client has from its first frame: the
// persistent boot object with its components (docs/boot-scene.md lists
// them).  `kshost run` builds it before the first frame.
#pragma once

namespace engine {
class Engine;
}

namespace KSFramework {

class Main;

class BootScene {
public:
    BootScene() = delete;

    // Returns the boot component, whose boot failure ends the program.
    static Main& Build(engine::Engine& engine);
};

}  // namespace KSFramework
