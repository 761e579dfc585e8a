// EmojiesMgr — the emoji table scripts hand to their rich texts (code point
// → the package item URL of its image, named by the code point in
// lower-case hexadecimal), and the conversions between emoji characters
// and those names.  One manager per client world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/lua/Env.h"
#include "platform/ui/Emoji.h"
#include "platform/ui/TextInput.h"

namespace KSFramework {

class EmojiesMgr {
public:
    static void RegisterGlue(lua::Env& env);

    // The world's manager, made on first use.
    static std::shared_ptr<EmojiesMgr> getInstance();

    // The table itself, not a copy.
    std::shared_ptr<ui::EmojiTable> GetEmojies() const { return _emojies; }
    // The first registration of a key wins; an unknown package or item
    // adds nothing.  `resName` is not used.
    void AddEmojie(std::uint32_t key, const std::string& pkgName, const std::string& resName);
    // Replaces the input's selection with the character whose hexadecimal
    // code is `resName`.  Throws std::invalid_argument for text that is not
    // hexadecimal or no valid code point.
    static void TextInputAddEmojie(ui::TextInput& input, const std::string& resName);
    // The first code point of `emojie` in lower-case hexadecimal.  Throws
    // std::invalid_argument for an empty text or one that does not start
    // with a whole UTF-8 character.
    static std::string EmojieTo16String(const std::string& emojie);

private:
    std::shared_ptr<ui::EmojiTable> _emojies = std::make_shared<ui::EmojiTable>();
};

}  // namespace KSFramework
