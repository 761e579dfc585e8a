// ImageDisplay — a component showing a texture as it is (a video's frames,
// a downloaded picture) in the engine's own interface.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"

namespace engine {

class ImageDisplay : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<ImageDisplay>(*this); }

    std::shared_ptr<Texture2D> texture;
};

}  // namespace engine
