// Image_lua — UI.Image.
#include "platform/ui/Image.h"

#include "platform/lua/Class.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Binds Image to scripts as UI.Image. The small functions here adapt what scripts pass, colours as
// text and engine objects as plain pointers, to what Image takes.
std::string colorOf(const Image& image) { return image.color.text(); }
void setColorOf(Image& image, const std::string& text) { image.color = colorFromText(text); }
void setTexture(Image& image, engine::Texture2D* texture) {
    // Joins the ownership the texture already has; a new shared_ptr made from the plain pointer
    // would delete it a second time. Null clears the picture.
    image.setTexture(texture ? std::static_pointer_cast<engine::Texture2D>(texture->shared_from_this()) : nullptr);
}
void setSprite(Image& image, engine::Sprite* sprite) {
    image.setSprite(sprite ? std::static_pointer_cast<engine::Sprite>(sprite->shared_from_this()) : nullptr);
}

}  // namespace

void registerImageGlue(lua::Env& env) {
    lua::Class<Image>(env, "UI.Image")
        .base<Object>()
        .constructor<>()
        .property("color", &colorOf, &setColorOf)
        .method("SetTexture", &setTexture)
        .method("SetSprite", &setSprite)
        .method("SetSprite", [](Image& image, const std::string& atlasName, const std::string& spriteName) {
            image.setSprite(atlasName, spriteName);
        });
}

}  // namespace ui
