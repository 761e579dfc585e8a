// Renderer — what draws a scene object: its shared material.  Copies of a
// renderer (instantiate) share the same material asset, which the renderer
// only refers to; the asset's owner (a bundle, a test) keeps it alive.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"

#include <memory>

namespace engine {

class Renderer : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Renderer>(*this); }

    Ref<Material> sharedMaterial;
};

}  // namespace engine
