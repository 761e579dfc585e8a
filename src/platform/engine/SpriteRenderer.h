// SpriteRenderer — the renderer that draws one sprite with its shared
// material.  Plain data, like Renderer: it refers to the sprite and the
// material, whose owners (a bundle, a test) keep them alive.
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<SpriteRenderer>(*this); }

    Ref<Sprite> sprite;
};

}  // namespace engine
