// Texture_lua — UI.Texture and UI.ReleaseMode.
#include "platform/ui/Texture.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Lets Lua scripts wrap an engine texture and dispose of the wrapper, refusing a null texture with
// an exception and leaving the release mode at Destroy until the script sets the field.
lua::Owned<Texture> make(engine::Texture2D* native) {
    if (!native) throw std::invalid_argument("UI.Texture needs an engine texture");
    // shared_from_this joins the ownership that already exists; a new shared_ptr from the raw
    // pointer would delete the texture a second time. The cast restores the type.
    return {std::make_shared<Texture>(std::static_pointer_cast<engine::Texture2D>(native->shared_from_this()))};
}
engine::Texture2D* nativeOf(const Texture& texture) { return texture.nativeTexture(); }
int widthOf(const Texture& texture) { return texture.width(); }
int heightOf(const Texture& texture) { return texture.height(); }

}  // namespace

void registerTextureGlue(lua::Env& env) {
    lua::Enum<ReleaseMode>(env, "UI.ReleaseMode").value("Destroy", ReleaseMode::Destroy).value("Unload", ReleaseMode::Unload);
    lua::Class<Texture>(env, "UI.Texture")
        .constructor(&make)
        .property("nativeTexture", &nativeOf)
        .property("width", &widthOf)
        .property("height", &heightOf)
        .field("releaseMode", &Texture::releaseMode)
        .method("Dispose", &Texture::dispose);
}

}  // namespace ui
