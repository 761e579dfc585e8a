// Object — base of everything the toolkit shows: a named, placed and sized
// node of the UI tree with visibility, alpha, touchability and a click
// event, and an event dispatcher (click and touch events, and any event a
// script sends).  Objects are owned by their parent component (or by whoever made
// them: a script's handle, a window's root); everyone else holds
// engine::Ref, which reads null once the object is disposed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/lua/Value.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/InputEvent.h"

namespace pugi {
class xml_node;
}

namespace ui {

class Component;
class DisplayObject;
class EventContext;
class Relations;

// How touches find an object: by its rectangle, by its shape (an ellipse
// graph only inside its ellipse), or never (its children still can be).
enum class HitTestMode { Bounds, Shape, None };

// The event types the toolkit sends.
namespace events {
inline constexpr const char* Click = "onClick";
inline constexpr const char* TouchBegin = "onTouchBegin";
inline constexpr const char* TouchMove = "onTouchMove";
inline constexpr const char* TouchEnd = "onTouchEnd";
}  // namespace events

class Object : public engine::Object, public EventDispatcher {
public:
    using Listener = std::function<void()>;

    Object();
    ~Object() override;

    // The kind as dumps and messages name it: "object", "button", ...
    virtual const char* kind() const { return "object"; }

    Component* parent() const noexcept { return parent_; }

    float x = 0, y = 0, width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    float alpha = 1;
    bool visible = true;
    bool touchable = true;
    HitTestMode hitTestMode = HitTestMode::Bounds;
    // The identifier inside its package component, which translations
    // address; the name unless the description sets one.
    std::string id;

    void setXY(float newX, float newY) { x = newX, y = newY; }
    void setSize(float newWidth, float newHeight) { width = newWidth, height = newHeight; }

    // The text it shows: a text field's text, a button's or label's title;
    // empty, and setting it does nothing, for kinds without one.
    virtual std::string text() const { return {}; }
    virtual void setText(const std::string&) {}

    // Click event (events::Click): listeners run in the order they were
    // added.  A click does not go on to the parents.
    void addClickListener(Listener listener);
    void clearClickListeners();
    // A click on this object: its own handling (a button's sound and
    // selection), then the listeners.
    virtual void click();

    // Runs this object's listeners of `type`; returns the context after.
    std::shared_ptr<EventContext> dispatchEvent(const std::string& type, lua::Value data = {},
                                                std::shared_ptr<InputEvent> input = {});
    // The same, then on each parent in turn until a listener stops it.
    std::shared_ptr<EventContext> bubbleEvent(const std::string& type, lua::Value data = {},
                                              std::shared_ptr<InputEvent> input = {});

    // Its place in the display tree: positions on the stage, hit tests.
    // Made on first use; dead once the object is disposed.
    std::shared_ptr<DisplayObject> displayObject();
    // Whether the stage point (x, y) is on it, by its hit-test mode.
    virtual bool hitTest(float localX, float localY) const;

    // Its relations to other objects, made on first use.
    Relations& relations();
    Relations* relationsIfAny() const noexcept { return relations_.get(); }
    // How many objects of its subtree, itself included, have relations: the
    // stage walks only into subtrees that have some.
    std::size_t relationHolders() const noexcept { return relationHolders_; }

    // Leaves the parent and is marked disposed; every Ref to it reads null.
    // Disposing twice does nothing.
    virtual void dispose();
    bool isDisposed() const noexcept { return destroyed(); }
    void removeFromParent();

    // Reads the settings of its element in a package description; each kind
    // adds its own attributes.  Throws std::invalid_argument for a malformed
    // value, naming the attribute.
    virtual void setup(const pugi::xml_node& element);

protected:
    // Only the object's own part of disposal: marked disposed, out of its parent.
    void disposeSelf();

private:
    friend class Component;
    virtual std::shared_ptr<DisplayObject> makeDisplayObject();
    // Adds `delta` to the relation holders of it and of every ancestor.
    void countRelationHolders(std::ptrdiff_t delta) noexcept;

    Component* parent_ = nullptr;
    std::size_t relationHolders_ = 0;
    std::shared_ptr<DisplayObject> displayObject_;
    std::shared_ptr<Relations> relations_;
};

}  // namespace ui
