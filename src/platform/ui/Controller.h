// Controller — a named set of pages of a component, one of them selected;
// buttons link to a page and listeners hear every change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace pugi {
class xml_node;
}

namespace ui {

class Controller : public engine::Object {
public:
    using Listener = std::function<void()>;

    explicit Controller(std::string name = {}, std::vector<std::string> pages = {});
    // <controller name="tabs" pages="bag,shop" selected="0"/>
    static std::shared_ptr<Controller> fromElement(const pugi::xml_node& element);

    const std::vector<std::string>& pages() const noexcept { return pages_; }
    int selectedIndex() const noexcept { return selectedIndex_; }
    // Throws std::out_of_range for an index that is no page; -1 selects none.
    void setSelectedIndex(int index);
    std::string selectedPage() const;
    // Throws std::invalid_argument for a name that is no page.
    void setSelectedPage(const std::string& page);

    void addChangeListener(Listener listener);
    void dispose();

private:
    std::vector<std::string> pages_;
    int selectedIndex_ = -1;
    std::vector<Listener> listeners_;
};

}  // namespace ui
