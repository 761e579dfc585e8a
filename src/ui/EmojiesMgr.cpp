// EmojiesMgr — registration and the hexadecimal conversions.
#include "ui/EmojiesMgr.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "base/Utf8.h"
#include "base/World.h"
#include "platform/ui/Package.h"

namespace KSFramework {
namespace {

struct Instance {
    std::shared_ptr<EmojiesMgr> manager = std::make_shared<EmojiesMgr>();
};

// Keeps one shared emoji table and converts between code points and their hexadecimal names.
// AddEmojie uses this helper to ask a package for the image, so U+1F600 is looked up as "1f600",
// without prefix or padding. TextInputAddEmojie turns such a name into a character, and
// EmojieTo16String turns a character into its name.
std::string hex(std::uint32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(codePoint));
    return text;
}

}  // namespace

std::shared_ptr<EmojiesMgr> EmojiesMgr::getInstance() { return base::World::current().get<Instance>().manager; }

void EmojiesMgr::AddEmojie(std::uint32_t key, const std::string& pkgName, const std::string&) {
    if (_emojies->contains(key)) return;
    const auto url = ui::Package::getItemURL(pkgName, hex(key));
    // A failed lookup leaves the key free, so the same emoji can be added again once its package
    // item can be found.
    if (url) _emojies->emplace(key, ui::Emoji{*url});
}

void EmojiesMgr::TextInputAddEmojie(ui::TextInput& input, const std::string& resName) {
    std::uint32_t codePoint = 0;
    const char* end = resName.data() + resName.size();
    const auto [stop, error] = std::from_chars(resName.data(), end, codePoint, 16);
    // Parsing stops at the first character that is no hex digit, so the test of stop rejects
    // "1f600x" and also "0x1f600". Surrogates are refused because they have no valid UTF-8 form.
    if (resName.empty() || error != std::errc() || stop != end || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        throw std::invalid_argument("TextInputAddEmojie: \"" + resName + "\" is no hexadecimal code point");
    std::string character;
    base::Utf8::append(character, static_cast<char32_t>(codePoint));
    input.replaceSelection(character);
}

std::string EmojiesMgr::EmojieTo16String(const std::string& emojie) {
    if (emojie.empty()) throw std::invalid_argument("EmojieTo16String: the text is empty");
    // Only the first code point counts: an emoji built from several gets the name of its first
    // one.
    const base::Utf8::Sequence first = base::Utf8::at(emojie, 0);
    if (!first.valid) throw std::invalid_argument("EmojieTo16String: the text does not start with a whole character");
    return hex(static_cast<std::uint32_t>(first.point));
}

}  // namespace KSFramework
