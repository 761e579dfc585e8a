// TextField — a line or block of text in a font, size, colour and
// alignment.
#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Object.h"

namespace ui {

enum class Align { Left, Center, Right };
enum class VertAlign { Top, Middle, Bottom };

struct TextFormat;

class TextField : public Object {
public:
    const char* kind() const override { return "text"; }

    std::string text() const override { return text_; }
    void setText(const std::string& text) override { text_ = text; }

    std::string font;  // a registered font name; empty: the default font
    int fontSize = 24;
    Color color{0, 0, 0, 255};
    Align align = Align::Left;
    VertAlign verticalAlign = VertAlign::Middle;

    // The settings above as one value, and all of them set from one.
    TextFormat textFormat() const;
    void setTextFormat(const TextFormat& format);

    // text font size color align="left|center|right" valign="top|middle|bottom"
    void setup(const pugi::xml_node& element) override;

private:
    std::string text_;
};

}  // namespace ui
