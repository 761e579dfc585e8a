// SpriteAtlasRequests — the late atlas request.  A part of the program that
// needs a sprite atlas it does not hold (the UI toolkit, drawing a sprite
// whose atlas is bound late) asks for it by name; the handlers the game has
// subscribed load it, usually from a bundle, and hand it back through the
// callback, with null when they cannot.  Each client world has its own
// handlers; its thread only.
#pragma once

#include "platform/engine/SpriteAtlas.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SpriteAtlasRequests {
public:
    using Deliver = std::function<void(const std::shared_ptr<SpriteAtlas>& atlas)>;
    using Handler = std::function<void(const std::string& atlasName, const Deliver& deliver)>;

    // Returns a token for unsubscribe().
    static std::size_t subscribe(Handler handler);
    static void unsubscribe(std::size_t token);
    // Asks every subscribed handler, in the order they subscribed.  False,
    // and `deliver` never called, when no handler is subscribed.
    static bool request(const std::string& atlasName, const Deliver& deliver);
};

}  // namespace engine
