// Fonts_lua — UI.Font and UI.Fonts.
#include "platform/ui/Fonts.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

// Exposes fonts and their registry to scripts; the wrapper takes a std::string and passes it on as
// the view that Fonts::getFont expects. An unregistered name gives a null font here, with no file
// search.
std::shared_ptr<Font> getFont(const std::string& name) { return Fonts::getFont(name); }

}  // namespace

void registerFontsGlue(lua::Env& env) {
    lua::Class<Font>(env, "UI.Font").field("name", &Font::name).field("file", &Font::file);
    lua::Class<Fonts>(env, "UI.Fonts")
        .staticMethod("RegisterFont", &Fonts::registerFont)
        .staticMethod("UnregisterFont", &Fonts::unregisterFont)
        .staticMethod("GetFont", &getFont)
        .staticMethod("DynamicFont", &Fonts::dynamicFont);
}

}  // namespace ui
