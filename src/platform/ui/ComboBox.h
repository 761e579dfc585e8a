// ComboBox — a choice among items (texts, with optional values); its
// title shows the selected item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"

namespace ui {

class ComboBox : public Label {
public:
    using Listener = std::function<void()>;

    const char* kind() const override { return "combo"; }

    std::vector<std::string> items;
    std::vector<std::string> values;
    int selectedIndex() const noexcept { return selectedIndex_; }
    // -1 selects nothing; throws std::out_of_range past the items.
    void setSelectedIndex(int index);
    // The value of the selected item; its text when no values are given.
    std::string value() const;
    void addChangeListener(Listener listener);

    // items="a,b,c" values="1,2,3" selected
    void setup(const pugi::xml_node& element) override;

protected:
    void setupExtension(const pugi::xml_node& element) override;

private:
    void readItems(const pugi::xml_node& element);

    int selectedIndex_ = -1;
    std::vector<Listener> listeners_;
};

}  // namespace ui
