// Renderer — what draws a scene object: its shared material, whether it
// draws, its order among renderers and the per-renderer shader values over
// the material.  Copies of a renderer (instantiate) share the same material
// asset, which the renderer only refers to; the asset's owner (a bundle, a
// test) keeps it alive.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialPropertyBlock.h"
#include "platform/engine/Object.h"

#include <memory>

namespace engine {

class Renderer : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Renderer>(*this); }

    Ref<Material> sharedMaterial;
    bool enabled = true;
    int sortingOrder = 0;  // higher draws later

    // The renderer keeps a copy; an empty block removes its values.
    void setPropertyBlock(const MaterialPropertyBlock& block) { properties_ = block; }
    // Copies the renderer's values into `block`.
    void getPropertyBlock(MaterialPropertyBlock& block) const { block = properties_; }

private:
    MaterialPropertyBlock properties_;
};

}  // namespace engine
