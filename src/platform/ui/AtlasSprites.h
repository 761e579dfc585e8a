// AtlasSprites — sprites the toolkit shows by atlas and sprite name.  The
// first time a sprite of an atlas the toolkit does not hold is wanted, the
// atlas is requested (engine::SpriteAtlasRequests: the game loads it, from
// a bundle); what is delivered is kept for the running scripts' generation,
// as a restart drops the bundles it came from.  Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Sprite.h"

namespace ui {

class AtlasSprites {
public:
    AtlasSprites() = delete;

    using Use = std::function<void(const std::shared_ptr<engine::Sprite>& sprite)>;
    // Calls `use` with the sprite: now when the atlas is held, else when the
    // atlas is delivered.  Null, with a console warning, when no handler
    // answers, the atlas is delivered null or has no sprite of that name.
    // Wants for an atlas that is on its way wait for the one request.
    static void get(const std::string& atlasName, const std::string& spriteName, Use use);
};

}  // namespace ui
