// PopupMenu — items as buttons, shown on the root.
#include "platform/ui/PopupMenu.h"

#include <stdexcept>

#include "platform/ui/Button.h"
#include "platform/ui/DisplayObject.h"
#include "platform/ui/Stage.h"

namespace ui {

// Builds a menu as one component filled with buttons. addItem and removeItem change the children
// and then call layout, which stacks them again; showing and hiding only add that component to the
// stage's root or take it off, so the items survive being hidden.
PopupMenu::PopupMenu() : content_(std::make_shared<Component>()) { content_->setName("PopupMenu"); }

PopupMenu::~PopupMenu() { content_->dispose(); }

void PopupMenu::addItem(const std::string& caption, Callback callback) {
    if (caption.empty()) throw std::invalid_argument("a popup menu item needs a caption");
    // removeItem finds items by caption, so each must be unique.
    if (content_->getChild(caption)) throw std::invalid_argument("the popup menu has an item \"" + caption + "\" already");
    auto item = std::make_shared<Button>();
    item->setName(caption);
    item->setText(caption);
    item->setSize(ItemWidth, ItemHeight);
    // The button lives inside content_, so a strong pointer in its listener would form a cycle
    // that is never freed.
    const std::weak_ptr<Component> content = content_;
    item->addClickListener([content, callback] {
        // Hidden before the callback runs, so a callback that shows the menu again leaves it
        // showing.
        if (auto pane = content.lock()) pane->removeFromParent();
        if (callback) callback();
    });
    content_->addChild(std::move(item));
    layout();
}

bool PopupMenu::removeItem(const std::string& caption) {
    Object* item = content_->getChild(caption);
    if (!item) return false;
    item->dispose();
    layout();
    return true;
}

// The loop relies on dispose taking the item out of its parent.
void PopupMenu::clearItems() {
    while (content_->numChildren() > 0) content_->getChildAt(0)->dispose();
    layout();
}

void PopupMenu::layout() {
    float top = 0;
    for (const auto& item : content_->children()) {
        item->setXY(0, top);
        // Three items of height 40 land at 0, 40 and 80, and the content becomes 120 high.
        top += item->height;
    }
    content_->setSize(ItemWidth, top);
}

void PopupMenu::show(Object* target) {
    if (!target) {
        showAt(0, 0);
        return;
    }
    const engine::Vector2 below = target->displayObject()->localToGlobal({0, target->height});
    showAt(below.x, below.y);
}

void PopupMenu::showAt(float x, float y) {
    Root& root = Stage::instance().root();
    content_->setXY(x, y);
    root.addChild(content_);  // last: over everything
}

void PopupMenu::hide() { content_->removeFromParent(); }

}  // namespace ui
