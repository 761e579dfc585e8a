// Component — an object with children: the unit a package describes and a
// window shows.  It owns its children (by index and by name), its
// controllers and transitions, and an optional Lua peer table.
//
// Built from a package resource (Package::createObject), a component makes
// its children, reads its extension data, runs its own construction step
// and last calls its peer's "ctor".  Disposal goes: the peer's
// "DisposeRegister", transitions, controllers, the component itself, its
// children from the last to the first, and finally the peer is released.
// A peer whose Lua environment is gone is neither called nor released.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lua/Table.h"
#include "platform/lua/Value.h"
#include "platform/ui/Object.h"

namespace ui {

class Controller;
class ScrollPane;
class Transition;
enum class ScrollType;
struct PackageItem;

class Component : public Object {
public:
    Component();
    ~Component() override;

    const char* kind() const override { return "component"; }

    std::size_t numChildren() const noexcept { return children_.size(); }
    // Throws std::out_of_range past the last child.
    Object* getChildAt(std::size_t index) const;
    // The first child of that name; null when none.
    Object* getChild(std::string_view name) const;
    const std::vector<std::shared_ptr<Object>>& children() const noexcept { return children_; }
    // "a/b/c" walks down one child name per step; null when a step is
    // missing.  Windows are walked through to their content.
    virtual Object* findPath(std::string_view path) const;

    // Takes `child` from its old parent.  Throws std::invalid_argument for a
    // disposed child, this component itself or one of its ancestors.
    void addChild(std::shared_ptr<Object> child);
    void addChildAt(std::shared_ptr<Object> child, std::size_t index);
    void removeChild(Object* child);
    void removeChildren();

    void addController(std::shared_ptr<Controller> controller);
    Controller* getController(std::string_view name) const;
    const std::vector<std::shared_ptr<Controller>>& controllers() const noexcept { return controllers_; }
    void addTransition(std::shared_ptr<Transition> transition);
    Transition* getTransition(std::string_view name) const;

    // Stores the peer, replacing an earlier one without releasing it.
    void SetLuaPeer(lua::Table peerTable) { _peerTable = std::move(peerTable); }
    const lua::Table& luaPeer() const noexcept { return _peerTable; }
    // With a peer: stores the "_"-named children in it, then calls its
    // function `funcName` (when it has one) with `args`.
    void CallLua(const std::string& funcName, const std::vector<lua::Value>& args);

    // Scrolling of its children inside its size; null until made.
    ScrollPane* scrollPane() const noexcept { return scrollPane_.get(); }
    // Makes (or remakes, at position 0) the scroll pane.
    ScrollPane& setScrollPane(ScrollType type);
    // The size its children take, from its top left (for scrolling).
    virtual float contentWidth() const;
    virtual float contentHeight() const;
    // The scroll position changed.
    virtual void scrolled() {}

    void dispose() override;
    // ... scroll="vertical|horizontal|both"
    void setup(const pugi::xml_node& element) override;

    // Builds the content of `item` into this component: children, extension
    // data, own construction step, then the peer's "ctor".
    void constructFromResource(const PackageItem& item);

protected:
    // The kind's own construction step, after children and extension data.
    virtual void constructExtension(const pugi::xml_node&) {}
    // Extension data: the settings of the item's own element for its kind.
    virtual void setupExtension(const pugi::xml_node&) {}

private:
    std::shared_ptr<DisplayObject> makeDisplayObject() override;
    bool isAncestorOrSelf(const Object* object) const noexcept;

    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Controller>> controllers_;
    std::vector<std::shared_ptr<Transition>> transitions_;
    lua::Table _peerTable;
    std::shared_ptr<ScrollPane> scrollPane_;
};

}  // namespace ui
