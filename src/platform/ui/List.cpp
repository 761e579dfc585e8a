// List — building and laying out its items, all or the shown ones.
#include "platform/ui/List.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/lua/ScriptCallback.h"
#include "platform/ui/Attributes.h"
#include "platform/ui/Package.h"
#include "platform/ui/ScrollPane.h"

namespace ui {

std::shared_ptr<Object> List::makeItem(int index) {
    std::string url;
    if (itemProvider) lua::callGuarded("A list's item provider", [&] { url = itemProvider(index); });
    return Package::createObjectFromURL(url.empty() ? defaultItem : url);
}

void List::render(int index, Object& item) {
    if (itemRenderer) lua::callGuarded("A list's item renderer", [&] { itemRenderer(index, &item); });
}

void List::setNumItems(int count) {
    if (count < 0) throw std::invalid_argument("list \"" + name() + "\": a negative number of items");
    if (virtual_) {
        numItems_ = count;
        if (ScrollPane* pane = scrollPane()) pane->setPosY(pane->posY());  // clamps to the new content
        refresh();
        return;
    }
    while (numChildren() > 0) getChildAt(numChildren() - 1)->dispose();
    float top = 0;
    for (int index = 0; index < count; ++index) {
        std::shared_ptr<Object> item = makeItem(index);
        Object& added = *item;
        added.setXY(0, top);
        top += added.height * added.scaleY + lineGap;
        addChild(std::move(item));
        render(index, added);
    }
}

void List::setVirtual() {
    const std::shared_ptr<Object> sample = Package::createObjectFromURL(defaultItem);
    itemHeight_ = sample->height * sample->scaleY;
    sample->dispose();
    // Counted while the list still counts its children: once virtual_ is set, numItems answers
    // from numItems_.
    const int count = numItems();
    virtual_ = true;
    if (!scrollPane()) setScrollPane(ScrollType::Vertical);
    setNumItems(count);
}

float List::contentHeight() const {
    if (!virtual_) return Component::contentHeight();
    // The gap stands only between rows: 3 rows of 40 with a gap of 5 take 3 * 45 - 5 = 130.
    return numItems_ > 0 ? numItems_ * (itemHeight_ + lineGap) - lineGap : 0;
}

void List::scrolled() {
    if (virtual_) refresh();
}

void List::refresh() {
    while (numChildren() > 0) getChildAt(numChildren() - 1)->dispose();
    const float line = itemHeight_ + lineGap;
    const float top = scrollPane() ? scrollPane()->posY() : 0;
    if (numItems_ == 0 || line <= 0) return;
    firstShown_ = std::clamp(static_cast<int>(std::floor(top / line)), 0, numItems_ - 1);
    const int last = std::min(numItems_ - 1, static_cast<int>(std::floor((top + height) / line)));
    for (int index = firstShown_; index <= last; ++index) {
        std::shared_ptr<Object> item = makeItem(index);
        Object& added = *item;
        added.setXY(0, index * line);
        addChild(std::move(item));
        render(index, added);
    }
}

int List::childIndexToItemIndex(int childIndex) const {
    if (childIndex < 0 || childIndex >= static_cast<int>(numChildren())) return -1;
    return virtual_ ? firstShown_ + childIndex : childIndex;
}

int List::itemIndexToChildIndex(int itemIndex) const {
    const int child = virtual_ ? itemIndex - firstShown_ : itemIndex;
    return child >= 0 && child < static_cast<int>(numChildren()) ? child : -1;
}

void List::scrollToView(int itemIndex) {
    if (itemIndex < 0 || itemIndex >= numItems())
        throw std::out_of_range("list \"" + name() + "\" has no item " + std::to_string(itemIndex));
    if (!scrollPane()) return;
    if (!virtual_) {
        scrollPane()->scrollToView(*getChildAt(static_cast<std::size_t>(itemIndex)));
        return;
    }
    const float line = itemHeight_ + lineGap;
    const float itemTop = itemIndex * line, itemBottom = itemTop + itemHeight_;
    ScrollPane& pane = *scrollPane();
    // The bottom edge is handled first and the top last, so an item taller than the view ends up
    // showing its top. With rows of 40, a gap of 5, a height of 90 and position 0, item 5 spans
    // 225 to 265 and the list moves to 175.
    if (itemBottom > pane.posY() + height) pane.setPosY(itemBottom - height);
    if (itemTop < pane.posY()) pane.setPosY(itemTop);
}

void List::setup(const pugi::xml_node& element) {
    Component::setup(element);
    defaultItem = attributes::text(element, "item", defaultItem);
    lineGap = attributes::number(element, "gap", lineGap);
    // Needs the default item and the gap read above, and goes before the count so that only the
    // shown rows are made.
    if (attributes::boolean(element, "virtual", false)) setVirtual();
    if (const int count = attributes::integer(element, "count", 0); count > 0) setNumItems(count);
}

}  // namespace ui
