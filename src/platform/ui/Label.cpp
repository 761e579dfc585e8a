// Label — title and icon mirrored into the children that show them.
#include "platform/ui/Label.h"

#include <pugixml.hpp>

#include "platform/ui/Loader.h"

namespace ui {

void Label::setText(const std::string& title) {
    title_ = title;
    if (Object* shown = getChild("title")) shown->setText(title);
}

void Label::setIcon(const std::string& url) {
    icon_ = url;
    if (auto* shown = dynamic_cast<Loader*>(getChild("icon"))) shown->setUrl(url);
}

void Label::readTitleAndIcon(const pugi::xml_node& element) {
    if (const pugi::xml_attribute title = element.attribute("title")) setText(title.value());
    if (const pugi::xml_attribute icon = element.attribute("icon")) setIcon(icon.value());
}

void Label::setup(const pugi::xml_node& element) {
    Component::setup(element);
    readTitleAndIcon(element);
}

void Label::setupExtension(const pugi::xml_node& element) { readTitleAndIcon(element); }

void Label::constructExtension(const pugi::xml_node&) {
    // A title child set up with its own text lends it to the label.
    if (title_.empty())
        if (const Object* shown = getChild("title")) title_ = shown->text();
}

}  // namespace ui
