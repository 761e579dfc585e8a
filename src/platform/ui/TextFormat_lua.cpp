// TextFormat_lua — UI.TextFormat, a value scripts make and give to a text
// field's textFormat, and UI.VertAlign.
#include "platform/ui/TextFormat.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Makes the text format and the vertical alignment names usable from Lua, with colours passed as
// strings in both directions.
std::string colorOf(const TextFormat& format) { return format.color.text(); }
void setColorOf(TextFormat& format, const std::string& text) { format.color = colorFromText(text); }

}  // namespace

void registerTextFormatGlue(lua::Env& env) {
    // TextField's verticalAlign uses this enum too, so scripts setting it get the names from here;
    // the horizontal UI.Align is registered with the text field.
    lua::Enum<VertAlign>(env, "UI.VertAlign")
        .value("Top", VertAlign::Top)
        .value("Middle", VertAlign::Middle)
        .value("Bottom", VertAlign::Bottom);
    lua::Class<TextFormat>(env, "UI.TextFormat")
        .constructor<>()
        .field("font", &TextFormat::font)
        .field("size", &TextFormat::size)
        .property("color", &colorOf, &setColorOf)
        .field("align", &TextFormat::align)
        .field("verticalAlign", &TextFormat::verticalAlign);
}

}  // namespace ui
