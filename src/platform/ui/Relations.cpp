// Relations — each relation type's rule.
#include "platform/ui/Relations.h"

#include <stdexcept>

#include "platform/ui/Component.h"

namespace ui {
namespace {

using enum RelationType;

// The owner moved or sized for one relation: `dx`, `dy` the target's move
// (0 for the parent), `dw`, `dh` its change of size.
void follow(Object& o, RelationType type, float dx, float dy, float dw, float dh) {
    // Position rules depend only on which part of the target is followed: its near edge moves by
    // dx, its centre by dx + dw / 2, its far edge by dx + dw. The owner's own edge makes no
    // difference, because these rules leave its size alone.
    switch (type) {
    case Left_Left: case Right_Left: o.x += dx; break;
    // When the parent grows by 20, dx is 0 and the owner moves by 10.
    case Left_Center: case Center_Center: case Right_Center: o.x += dx + dw / 2; break;
    case Left_Right: case Right_Right: o.x += dx + dw; break;
    case Top_Top: case Bottom_Top: o.y += dy; break;
    case Top_Middle: case Middle_Middle: case Bottom_Middle: o.y += dy + dh / 2; break;
    case Top_Bottom: case Bottom_Bottom: o.y += dy + dh; break;
    case Width: o.width += dw; break;
    case Height: o.height += dh; break;
    case Size: o.width += dw, o.height += dh; break;
    // The Ext rules move one edge and hold the opposite one. At x 10 and width 50, a dx of 5 gives
    // x 15 and width 45, so the right edge stays at 60.
    case LeftExt_Left: o.x += dx, o.width -= dx; break;
    case LeftExt_Right: o.x += dx + dw, o.width -= dx + dw; break;
    case RightExt_Left: o.width += dx; break;
    case RightExt_Right: o.width += dx + dw; break;
    case TopExt_Top: o.y += dy, o.height -= dy; break;
    case TopExt_Bottom: o.y += dy + dh, o.height -= dy + dh; break;
    case BottomExt_Top: o.height += dy; break;
    case BottomExt_Bottom: o.height += dy + dh; break;
    }
}

}  // namespace

Relations::Relations(Object& owner) : owner_(&owner) {}

void Relations::add(Object& target, RelationType type) {
    Object* owner = owner_.get();
    if (!owner) throw std::invalid_argument("the relations of a disposed object take no more");
    if (&target == owner) throw std::invalid_argument("\"" + owner->name() + "\" cannot relate to itself");
    const bool isParent = owner->parent() == &target;
    // The owner must have a parent, or two objects without one would pass as siblings.
    const bool isSibling = owner->parent() && target.parent() == owner->parent();
    if (!isParent && !isSibling)
        throw std::invalid_argument("\"" + owner->name() + "\" can relate only to its parent or a sibling, not \"" +
                                    target.name() + "\"");
    // A repeated relation would move the owner twice for one change.
    for (const Item& item : items_)
        if (item.target.get() == &target && item.type == type) return;
    // Remembers the target as it is now, so the present distance is what gets kept.
    items_.push_back({engine::Ref<Object>(&target), type, target.x, target.y, target.width, target.height});
}

void Relations::remove(Object& target, RelationType type) {
    std::erase_if(items_, [&](const Item& item) { return item.target.get() == &target && item.type == type; });
}

void Relations::clearFor(Object& target) {
    std::erase_if(items_, [&](const Item& item) { return item.target.get() == &target; });
}

void Relations::apply() {
    Object* owner = owner_.get();
    if (!owner) return;
    // Drops targets that are gone before the loop dereferences them.
    std::erase_if(items_, [](const Item& item) { return !item.target; });
    for (Item& item : items_) {
        const Object& target = *item.target;
        const bool isParent = owner->parent() == &target;
        // A child's position is relative to its parent and already moves with it, so the parent's
        // own move counts as 0.
        const float dx = isParent ? 0 : target.x - item.x, dy = isParent ? 0 : target.y - item.y;
        const float dw = target.width - item.width, dh = target.height - item.height;
        if (dx != 0 || dy != 0 || dw != 0 || dh != 0) follow(*owner, item.type, dx, dy, dw, dh);
        // Each item has its own record of the target, so several relations to one target all see
        // the same change, and the next call sees only what is new. Since only differences are
        // applied, moves made to the owner in between are kept.
        item.x = target.x, item.y = target.y, item.width = target.width, item.height = target.height;
    }
}

}  // namespace ui
