// Controller — page selection.
#include "platform/ui/Controller.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Listeners.h"

namespace ui {

// Holds a list of page names and the index of the selected one, with -1 for none. Selecting by
// name goes through setSelectedIndex, which checks the range, stores the index and then calls the
// listeners. The constructor can derive the index from pages_ because that member is declared, and
// so initialised, first; a controller with pages starts on page 0.
Controller::Controller(std::string name, std::vector<std::string> pages)
    : engine::Object(std::move(name)), pages_(std::move(pages)), selectedIndex_(pages_.empty() ? -1 : 0) {}

std::shared_ptr<Controller> Controller::fromElement(const pugi::xml_node& element) {
    std::vector<std::string> pages;
    const std::string list = element.attribute("pages").value();
    // "bag,shop" gives two pages. A trailing comma adds none, since the loop ends once start
    // reaches the length; an empty name between two commas is kept.
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t comma = list.find(',', start);
        pages.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    auto controller = std::make_shared<Controller>(element.attribute("name").value(), std::move(pages));
    const int selected = attributes::integer(element, "selected", controller->selectedIndex());
    if (selected < -1 || selected >= static_cast<int>(controller->pages_.size()))
        throw std::invalid_argument("<controller name=\"" + controller->name() + "\">: selected=\"" +
                                    std::to_string(selected) + "\" is no page");
    // Set directly, as a controller just made has no listeners to tell.
    controller->selectedIndex_ = selected;
    return controller;
}

void Controller::setSelectedIndex(int index) {
    if (index < -1 || index >= static_cast<int>(pages_.size()))
        throw std::out_of_range("controller \"" + name() + "\" has no page " + std::to_string(index));
    // Choosing the current page again is silent, which also stops a listener that reselects it
    // from recursing.
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    callEach("A controller's change listener", listeners_);
}

std::string Controller::selectedPage() const {
    return selectedIndex_ < 0 ? std::string() : pages_[static_cast<std::size_t>(selectedIndex_)];
}

// With duplicate names the first page is chosen. An unknown name throws and leaves the selection
// as it was.
void Controller::setSelectedPage(const std::string& page) {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i] == page) return setSelectedIndex(static_cast<int>(i));
    throw std::invalid_argument("controller \"" + name() + "\" has no page \"" + page + "\"");
}

void Controller::addChangeListener(Listener listener) {
    // An empty function is dropped here, since calling it later would throw.
    if (listener) listeners_.push_back(std::move(listener));
}

void Controller::dispose() {
    // Releases whatever the callbacks captured, even if others still hold the controller.
    listeners_.clear();
    markDestroyed();
}

}  // namespace ui
