// Fonts — the fonts text fields name: registered fonts by name, aliases,
// and dynamic fonts made from a font name, which resolve to a TrueType
// file: the name as a path, else <name>.ttf under the system font
// directories.  "DejaVuSans" is the default font.  Each client registers
// its own.  Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {

struct Font {
    std::string name;
    std::string file;  // a TrueType file; empty when none was found
};

class Fonts {
public:
    Fonts() = delete;

    static constexpr std::string_view DefaultFontName = "DejaVuSans";

    // Under its own name, or under `alias` when given.
    static void registerFont(std::shared_ptr<Font> font, const std::string& alias = {});
    static void unregisterFont(const std::string& name);
    // Null when nothing is registered under that name.
    static std::shared_ptr<Font> getFont(std::string_view name);
    // A font for the font name, its file looked up now.
    static std::shared_ptr<Font> dynamicFont(const std::string& name);
    // What a text field in that font shows with: the registered font, a
    // dynamic font of that name, or the default font.
    static std::shared_ptr<Font> resolve(std::string_view name);
};

}  // namespace ui
