// MeshRenderer — the renderer of a static mesh.  The headless engine draws
// nothing, so it is a renderer with shadow settings.
#pragma once

#include "platform/engine/Renderer.h"

#include <memory>

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<MeshRenderer>(*this); }

    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace engine
