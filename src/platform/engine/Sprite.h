// Sprite — a named rectangle of a texture, in pixels from the texture's
// top-left corner.  Sprites come from sprite atlases and share the atlas's
// texture; each remembers the atlas it belongs to, which is how a template
// refers to it.
#pragma once

#include "platform/engine/Asset.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Vector2.h"

#include <memory>
#include <string>

namespace engine {

class Sprite : public Asset {
public:
    Sprite(std::string name, std::string atlasName, std::shared_ptr<Texture2D> texture, Rect rect)
        : Asset(std::move(name)), atlasName_(std::move(atlasName)), texture_(std::move(texture)), rect_(rect) {}

    const std::string& atlasName() const noexcept { return atlasName_; }
    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }
    Rect rect() const noexcept { return rect_; }

    // The point it is placed by, in fractions of the rectangle (0..1 from
    // its first corner); the centre unless set.
    Vector2 pivot{0.5f, 0.5f};

private:
    std::string atlasName_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine
