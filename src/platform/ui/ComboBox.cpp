// ComboBox — selection and its description attributes.
#include "platform/ui/ComboBox.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Listeners.h"

namespace ui {
namespace {

// Turns comma-separated attributes into a list of choices and keeps one of them selected. Both
// setup hooks run Label's step and then readItems, which ends in setSelectedIndex; that method
// updates the title before telling the listeners. The selected index ties items and values
// together by position.
std::vector<std::string> splitList(const std::string& list) {
    std::vector<std::string> parts;
    if (list.empty()) return parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        // Empty parts are kept so that positions still match: "1,,3" gives "1", "" and "3", and
        // "a," gives "a" and "".
        parts.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

}  // namespace

void ComboBox::setSelectedIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items.size()))
        throw std::out_of_range("combo box \"" + name() + "\" has no item " + std::to_string(index));
    if (index == selectedIndex_) return;
    // Stored before the title and the listeners, so a listener that reads value() gets the new
    // choice.
    selectedIndex_ = index;
    setText(index < 0 ? std::string() : items[static_cast<std::size_t>(index)]);
    callEach("A combo box's change listener", listeners_);
}

std::string ComboBox::value() const {
    if (selectedIndex_ < 0) return {};
    const auto at = static_cast<std::size_t>(selectedIndex_);
    // A values list shorter than items falls back to the text: items a,b,c with values 1,2 give
    // "c" at index 2.
    return at < values.size() ? values[at] : items[at];
}

void ComboBox::addChangeListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void ComboBox::readItems(const pugi::xml_node& element) {
    // Presence is tested, not content: items="" empties the list, a missing attribute leaves it
    // alone.
    if (element.attribute("items")) items = splitList(element.attribute("items").value());
    if (element.attribute("values")) values = splitList(element.attribute("values").value());
    const int selected = attributes::integer(element, "selected", items.empty() ? -1 : 0);
    // Checked ahead of setSelectedIndex so that a bad description is reported as invalid_argument
    // naming the element, not as out_of_range.
    if (selected < -1 || selected >= static_cast<int>(items.size()))
        throw std::invalid_argument("<combo name=\"" + name() + "\">: selected=\"" + std::to_string(selected) +
                                    "\" is no item");
    setSelectedIndex(selected);
}

void ComboBox::setup(const pugi::xml_node& element) {
    Label::setup(element);
    readItems(element);
}

void ComboBox::setupExtension(const pugi::xml_node& element) {
    Label::setupExtension(element);
    readItems(element);
}

}  // namespace ui
