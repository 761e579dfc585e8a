// EmojiesMgr — registration and the hexadecimal conversions.
#include "ui/EmojiesMgr.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "ui/Package.h"
#include "ui/Utf8.h"

namespace KSFramework {
namespace {

std::string hex(std::uint32_t codePoint) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(codePoint));
    return text;
}

}  // namespace

std::shared_ptr<EmojiesMgr> EmojiesMgr::getInstance() {
    if (!emojiesMgr) emojiesMgr = std::make_shared<EmojiesMgr>();
    return emojiesMgr;
}

void EmojiesMgr::AddEmojie(std::uint32_t key, const std::string& pkgName, const std::string&) {
    if (_emojies->contains(key)) return;
    const auto url = ui::Package::getItemURL(pkgName, hex(key));
    if (url) _emojies->emplace(key, ui::Emoji{*url});
}

void EmojiesMgr::TextInputAddEmojie(ui::TextInput& input, const std::string& resName) {
    std::uint32_t codePoint = 0;
    const char* end = resName.data() + resName.size();
    const auto [stop, error] = std::from_chars(resName.data(), end, codePoint, 16);
    std::string character;
    if (resName.empty() || error != std::errc() || stop != end || !ui::utf8::append(character, codePoint))
        throw std::invalid_argument("TextInputAddEmojie: \"" + resName + "\" is no hexadecimal code point");
    input.replaceSelection(character);
}

std::string EmojiesMgr::EmojieTo16String(const std::string& emojie) {
    if (emojie.empty()) throw std::invalid_argument("EmojieTo16String: the text is empty");
    std::size_t size = 0;
    const std::uint32_t codePoint = ui::utf8::decode(emojie, 0, size);
    if (!ui::utf8::valid(std::string_view(emojie).substr(0, size)))
        throw std::invalid_argument("EmojieTo16String: the text does not start with a whole character");
    return hex(codePoint);
}

}  // namespace KSFramework
