// Emoji — one entry of a rich text's emoji table: the package item URL of
// the image shown for a code point.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ui {

struct Emoji {
    std::string url;
};

using EmojiTable = std::map<std::uint32_t, Emoji>;

}  // namespace ui
