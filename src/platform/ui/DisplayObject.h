// DisplayObject — a UI object's place on the stage: the display tree the
// stage draws and touches find their way through, one node per object
// (components are Containers).  It reads the object's placement, so it is
// always where the object is; once the object is disposed it is dead too.
// Stage points are design units from the root's top left.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Vector2.h"

namespace ui {

class Object;

class DisplayObject : public engine::Object {
public:
    explicit DisplayObject(ui::Object& owner) : owner_(&owner) {}

    // The UI object it shows; null once that is disposed.
    ui::Object* owner() const noexcept { return owner_; }
    // The parent object's node; null at the top.
    std::shared_ptr<DisplayObject> parent() const;

    // A point of the owner (from its top left, before its scale) on the
    // stage, and back.
    engine::Vector2 localToGlobal(engine::Vector2 local) const;
    engine::Vector2 globalToLocal(engine::Vector2 global) const;
    // Whether the stage point is on the owner, by its hit-test mode.
    bool hitTest(engine::Vector2 global) const;

    // The owner was disposed.
    void release() noexcept;

private:
    ui::Object* owner_;
};

class Container : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    std::size_t numChildren() const;
    // Throws std::out_of_range past the last child.
    std::shared_ptr<DisplayObject> getChildAt(std::size_t index) const;
    // The topmost visible and touchable object under the stage point, the
    // deepest one first (a component's children before itself); null when
    // none.  A scrolling component's children count only inside its view.
    ui::Object* hitTestAt(engine::Vector2 global) const;
};

}  // namespace ui
