// List — a vertical list of items made from package items: the item
// provider names each item's URL (the default item otherwise), the item
// renderer fills each new item.  Setting the number of items rebuilds it.
// A provider or renderer that fails is reported with its traceback
// (lua::callGuarded): the item is then the default item, or stays unfilled.
//
// A virtual list (setVirtual) scrolls, and makes only the items its view
// shows: all items take the default item's height, the content is as tall
// as all of them, and scrolling remakes the shown items, calling the
// renderer with each one's index in the whole list.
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

    int numItems() const noexcept { return virtual_ ? numItems_ : static_cast<int>(numChildren()); }
    // Disposes the old items and makes `count` new ones, laid out from the
    // top.  Throws std::invalid_argument for a negative count or an item URL
    // that names no item (the items made so far stay).
    void setNumItems(int count);

    // Makes it virtual and vertically scrolling; its items are remade.
    // Throws std::invalid_argument when the default item names no item.
    void setVirtual();
    bool isVirtual() const noexcept { return virtual_; }
    // The index in the whole list of a shown child, and back (-1: not shown).
    int childIndexToItemIndex(int childIndex) const;
    int itemIndexToChildIndex(int itemIndex) const;
    // Scrolls so that the item is shown.  Throws std::out_of_range past the
    // last item.
    void scrollToView(int itemIndex);

    float contentHeight() const override;
    void scrolled() override;

    // item="ui://Pkg/Item" count gap virtual
    void setup(const pugi::xml_node& element) override;

private:
    std::shared_ptr<Object> makeItem(int index);
    void render(int index, Object& item);
    void refresh();

    bool virtual_ = false;
    int numItems_ = 0;
    int firstShown_ = 0;
    float itemHeight_ = 0;
};

}  // namespace ui
