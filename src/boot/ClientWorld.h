// ClientWorld — one running client as a program runs it: its world (current
// on the thread that made it, for as long as it lives) and its engine, and
// the end of the client in one order.
//
// The end, whether the run reached its last frame, the game quit, a script
// called os.exit or the process was asked to stop: the Lua state closes
// first, so its finalizers run while every host object they can reach is
// alive; then the UI stage goes, then the engine with its scene, then the
// rest of the world, newest first.  The caller stops the frame loop and
// writes what the run leaves behind (dumps, the audio file) before.
#pragma once

#include <optional>

#include "base/World.h"
#include "platform/engine/Engine.h"

namespace KSFramework {

class ClientWorld {
public:
    ClientWorld();
    ~ClientWorld() { end(); }
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    base::World& world() noexcept { return world_; }
    // Throws std::logic_error once the client has ended.
    engine::Engine& engine();

    // Ends the client in the order above; once only.
    void end() noexcept;

private:
    base::World world_;
    base::WorldScope scope_{world_};
    std::optional<engine::Engine> engine_;
};

}  // namespace KSFramework
