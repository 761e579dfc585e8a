// TextField — its description attributes.
#include "platform/ui/TextField.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/TextFormat.h"

namespace ui {

// Reads a text field's look from its XML element and copies that look to and from a TextFormat.
// Object's setup runs first, then each attribute is read in turn, and a bad size or alignment name
// throws with the element's kind and name in the message. The text itself is not part of a format.
void TextField::setup(const pugi::xml_node& element) {
    Object::setup(element);
    text_ = attributes::text(element, "text", text_);
    font = attributes::text(element, "font", font);
    fontSize = attributes::integer(element, "size", fontSize);
    if (fontSize <= 0) throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: size must be positive");
    color = attributes::color(element, "color", color);
    // The fallback is the literal "left", not the current alignment, so a missing attribute sets
    // Left. Names are compared exactly: "Left" throws.
    const std::string alignName = attributes::text(element, "align", "left");
    if (alignName == "left") align = Align::Left;
    else if (alignName == "center") align = Align::Center;
    else if (alignName == "right") align = Align::Right;
    else throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: align=\"" + alignName +
                                     "\" is not left, center or right");
    const std::string valign = attributes::text(element, "valign", "middle");
    if (valign == "top") verticalAlign = VertAlign::Top;
    else if (valign == "middle") verticalAlign = VertAlign::Middle;
    else if (valign == "bottom") verticalAlign = VertAlign::Bottom;
    else throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: valign=\"" + valign +
                                     "\" is not top, middle or bottom");
}

// The values are matched by position, so their order has to follow the members of TextFormat.
TextFormat TextField::textFormat() const { return TextFormat{font, fontSize, color, align, verticalAlign}; }

void TextField::setTextFormat(const TextFormat& format) {
    // Checked before the first assignment, so a refused format leaves the field as it was.
    if (format.size <= 0) throw std::invalid_argument("a text format's size must be positive, not " + std::to_string(format.size));
    font = format.font;
    fontSize = format.size;
    color = format.color;
    align = format.align;
    verticalAlign = format.verticalAlign;
}

}  // namespace ui
