// Relations — how an object follows others: an edge or centre of it kept
// at the same distance from an edge or centre of its target, or its size
// changing with the target's.  A target is the parent (whose size is what
// moves) or a sibling (whose position and size move).  The stage applies
// every object's relations once per frame, parents before children, from
// the change each target made since the last time.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace ui {

class Object;

enum class RelationType {
    Left_Left, Left_Center, Left_Right,
    Center_Center,
    Right_Left, Right_Center, Right_Right,
    Top_Top, Top_Middle, Top_Bottom,
    Middle_Middle,
    Bottom_Top, Bottom_Middle, Bottom_Bottom,
    Width, Height, Size,
    LeftExt_Left, LeftExt_Right, RightExt_Left, RightExt_Right,
    TopExt_Top, TopExt_Bottom, BottomExt_Top, BottomExt_Bottom,
};

class Relations : public std::enable_shared_from_this<Relations> {
public:
    // The owner must be held by a std::shared_ptr.  Once it is disposed the
    // relations do nothing.
    explicit Relations(Object& owner);

    // Throws std::invalid_argument unless the target is the owner's parent
    // or a sibling.  Adding a relation there already does nothing.
    void add(Object& target, RelationType type);
    void remove(Object& target, RelationType type);
    void clearFor(Object& target);
    void clearAll() { items_.clear(); }
    bool isEmpty() const noexcept { return items_.empty(); }
    std::size_t size() const noexcept { return items_.size(); }

    // Moves and sizes the owner by what its targets changed; relations to
    // targets that are gone are dropped.
    void apply();

private:
    struct Item {
        engine::Ref<Object> target;
        RelationType type;
        float x, y, width, height;  // the target as last seen
    };

    engine::Ref<Object> owner_;
    std::vector<Item> items_;
};

}  // namespace ui
