// RichText — a text field that shows emoji images for the code points of
// its emoji table (shared: later additions to the table show at once).
#pragma once

#include <memory>

#include "platform/ui/Emoji.h"
#include "platform/ui/TextField.h"

namespace ui {

class RichText : public TextField {
public:
    const char* kind() const override { return "richtext"; }

    std::shared_ptr<EmojiTable> emojies;
};

}  // namespace ui
