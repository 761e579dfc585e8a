// Fonts — the registry and the file look-up.
#include "platform/ui/Fonts.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "base/World.h"

namespace ui {
namespace {

namespace fs = std::filesystem;

// The client's registered fonts by name.
struct Registry {
    // Maps font names to shared Font objects, one map per current World, and finds TrueType files
    // for names that nobody registered. Resolving tries the map, then the file system, then the
    // default font, and stores the outcome under the requested name, so the directory walk is not
    // repeated for that name while it stays registered.
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
};

std::map<std::string, std::shared_ptr<Font>, std::less<>>& registry() {
    return base::World::current().get<Registry>().fonts;
}

std::string findFontFile(const std::string& name) {
    std::error_code error;
    if (fs::is_regular_file(name, error)) return name;
    const std::string wanted = name + ".ttf";
    for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
        if (!fs::is_directory(root, error)) continue;
        // A failed step ends the walk of this root through the error code instead of throwing, and
        // the next root is still searched.
        for (auto at = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
             !error && at != fs::recursive_directory_iterator(); at.increment(error))
            if (at->path().filename() == wanted) return at->path().string();
    }
    return {};
}

}  // namespace

void Fonts::registerFont(std::shared_ptr<Font> font, const std::string& alias) {
    if (!font) throw std::invalid_argument("registerFont: no font");
    const std::string key = alias.empty() ? font->name : alias;
    registry().insert_or_assign(key, std::move(font));
}

void Fonts::unregisterFont(const std::string& name) { registry().erase(name); }

std::shared_ptr<Font> Fonts::getFont(std::string_view name) {
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

std::shared_ptr<Font> Fonts::dynamicFont(const std::string& name) {
    return std::make_shared<Font>(Font{name, findFontFile(name)});
}

std::shared_ptr<Font> Fonts::resolve(std::string_view name) {
    if (auto font = getFont(name.empty() ? DefaultFontName : name)) return font;
    auto font = dynamicFont(std::string(name.empty() ? DefaultFontName : name));
    // The name test ends the recursion: a default font without a file is returned with file empty.
    // An empty name recurses once, with the default name.
    if (font->file.empty() && name != DefaultFontName) font = resolve(DefaultFontName);
    // After a fallback this stores the default Font object itself, so its name differs from the
    // key.
    registerFont(font, std::string(name.empty() ? DefaultFontName : name));
    return font;
}

}  // namespace ui
