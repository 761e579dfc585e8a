// List — a vertical list of items made from package items: the item
// provider names each item's URL (the default item otherwise), the item
// renderer fills each new item.  Setting the number of items rebuilds it.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Component.h"

namespace ui {

class List : public Component {
public:
    using ItemRenderer = std::function<void(int index, Object* item)>;
    using ItemProvider = std::function<std::string(int index)>;

    const char* kind() const override { return "list"; }

    ItemRenderer itemRenderer;
    ItemProvider itemProvider;
    std::string defaultItem;  // a package item URL
    float lineGap = 0;

    int numItems() const noexcept { return static_cast<int>(numChildren()); }
    // Disposes the old items and makes `count` new ones, laid out from the
    // top.  Throws std::invalid_argument for a negative count or an item URL
    // that names no item (the items made so far stay).
    void setNumItems(int count);

    // item="ui://Pkg/Item" count gap
    void setup(const pugi::xml_node& element) override;
};

}  // namespace ui
