// Texture — the toolkit's texture: an engine texture as loaders and images
// show it, with the release mode that says what disposing it does to the
// engine texture.
#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Texture2D.h"

namespace ui {

// What disposing a texture means for the engine texture behind it.  The
// headless engine keeps no copy on a graphics device, so both drop this
// wrapper's hold and leave the engine asset to its owner (its bundle).
enum class ReleaseMode {
    Destroy,  // the wrapper owned a texture of its own
    Unload,   // the engine texture is shared and may be loaded again
};

class Texture : public engine::Object {
public:
    explicit Texture(std::shared_ptr<engine::Texture2D> native, ReleaseMode mode = ReleaseMode::Destroy);

    // Null once disposed, or when the engine texture has been destroyed.
    engine::Texture2D* nativeTexture() const noexcept;
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    ReleaseMode releaseMode = ReleaseMode::Destroy;

    // Lets go of the engine texture; the wrapper reads as disposed.
    void dispose();

private:
    std::shared_ptr<engine::Texture2D> native_;
    int width_;
    int height_;
};

}  // namespace ui
