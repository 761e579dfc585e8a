// TextField_lua — UI.TextField, UI.RichText, UI.Emoji and UI.Align.
#include "platform/ui/TextField.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Glue.h"
#include "platform/ui/TextFormat.h"
#include "platform/ui/RichText.h"

namespace ui {
namespace {

// Makes text fields, rich text, emoji and horizontal alignment usable from Lua. Plain settings are
// bound as data members, while a colour crosses as a string and is converted by the two functions
// here.
std::string colorOf(const TextField& field) { return field.color.text(); }
void setColorOf(TextField& field, const std::string& text) { field.color = colorFromText(text); }
// Returns a copy, so a script that changes the format it read has to assign it back to textFormat
// to affect the field.
TextFormat formatOf(const TextField& field) { return field.textFormat(); }

}  // namespace

void registerTextFieldGlue(lua::Env& env) {
    lua::Enum<Align>(env, "UI.Align").value("Left", Align::Left).value("Center", Align::Center).value("Right", Align::Right);
    lua::Class<TextField>(env, "UI.TextField")
        .base<Object>()
        .constructor<>()
        .field("font", &TextField::font)
        .field("fontSize", &TextField::fontSize)
        .field("align", &TextField::align)
        .field("verticalAlign", &TextField::verticalAlign)
        .property("textFormat", &formatOf, &TextField::setTextFormat)
        .property("color", &colorOf, &setColorOf);
    lua::Class<Emoji>(env, "UI.Emoji").constructor<>().field("url", &Emoji::url);
    // With TextField named as its base, only the emoji table has to be added here.
    lua::Class<RichText>(env, "UI.RichText").base<TextField>().constructor<>().field("emojies", &RichText::emojies);
}

}  // namespace ui
