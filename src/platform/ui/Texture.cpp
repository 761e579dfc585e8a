// Texture — release by mode.
#include "platform/ui/Texture.h"

namespace ui {

// Wraps an engine texture and copies its size at construction, so width and height stay readable
// after dispose lets go of it, while nativeTexture checks on each call that both objects are still
// alive.
Texture::Texture(std::shared_ptr<engine::Texture2D> native, ReleaseMode mode)
    : engine::Object(native ? native->name() : std::string()),
      releaseMode(mode),
      native_(std::move(native)),
      width_(native_ ? native_->width() : 0),
      height_(native_ ? native_->height() : 0) {}

engine::Texture2D* Texture::nativeTexture() const noexcept {
    return native_ && !native_->destroyed() && !destroyed() ? native_.get() : nullptr;
}

void Texture::dispose() {
    if (destroyed()) return;
    native_.reset();
    markDestroyed();
}

}  // namespace ui
