// GuiUtility — the engine's own interface services: the system clipboard's
// text (the headless engine keeps one per client world).  The world's thread
// only.
#pragma once

#include <string>
#include <utility>

#include "base/World.h"

namespace engine {

class GuiUtility {
public:
    GuiUtility() = delete;

    // The clipboard of the client world.
    struct State {
        std::string copyBuffer;
    };
    static State& state() { return base::World::current().get<State>(); }

    static const std::string& systemCopyBuffer() { return state().copyBuffer; }
    static void setSystemCopyBuffer(std::string text) { state().copyBuffer = std::move(text); }
};

}  // namespace engine
