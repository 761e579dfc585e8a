// TextField — its description attributes.
#include "platform/ui/TextField.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"

namespace ui {

void TextField::setup(const pugi::xml_node& element) {
    Object::setup(element);
    text_ = attributes::text(element, "text", text_);
    font = attributes::text(element, "font", font);
    fontSize = attributes::integer(element, "size", fontSize);
    if (fontSize <= 0) throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: size must be positive");
    color = attributes::color(element, "color", color);
    const std::string alignName = attributes::text(element, "align", "left");
    if (alignName == "left") align = Align::Left;
    else if (alignName == "center") align = Align::Center;
    else if (alignName == "right") align = Align::Right;
    else throw std::invalid_argument("<" + std::string(kind()) + " name=\"" + name() + "\">: align=\"" + alignName +
                                     "\" is not left, center or right");
}

}  // namespace ui
