// List — building and laying out its items.
#include "platform/ui/List.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Package.h"

namespace ui {

void List::setNumItems(int count) {
    if (count < 0) throw std::invalid_argument("list \"" + name() + "\": a negative number of items");
    while (numChildren() > 0) getChildAt(numChildren() - 1)->dispose();
    float top = 0;
    for (int index = 0; index < count; ++index) {
        const std::string url = itemProvider ? itemProvider(index) : defaultItem;
        std::shared_ptr<Object> item = Package::createObjectFromURL(url.empty() ? defaultItem : url);
        Object& added = *item;
        added.setXY(0, top);
        top += added.height * added.scaleY + lineGap;
        addChild(std::move(item));
        if (itemRenderer) itemRenderer(index, &added);
    }
}

void List::setup(const pugi::xml_node& element) {
    Component::setup(element);
    defaultItem = attributes::text(element, "item", defaultItem);
    lineGap = attributes::number(element, "gap", lineGap);
    if (const int count = attributes::integer(element, "count", 0); count > 0) setNumItems(count);
}

}  // namespace ui
