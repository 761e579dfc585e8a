// Object — base of everything the toolkit shows: a named, placed and sized
// node of the UI tree with visibility, alpha, touchability and a click
// event.  Objects are owned by their parent component (or by whoever made
// them: a script's handle, a window's root); everyone else holds
// engine::Ref, which reads null once the object is disposed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace pugi {
class xml_node;
}

namespace ui {

class Component;

class Object : public engine::Object {
public:
    using Listener = std::function<void()>;

    Object() = default;

    // The kind as dumps and messages name it: "object", "button", ...
    virtual const char* kind() const { return "object"; }

    Component* parent() const noexcept { return parent_; }

    float x = 0, y = 0, width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    float alpha = 1;
    bool visible = true;
    bool touchable = true;
    // The identifier inside its package component, which translations
    // address; the name unless the description sets one.
    std::string id;

    void setXY(float newX, float newY) { x = newX, y = newY; }
    void setSize(float newWidth, float newHeight) { width = newWidth, height = newHeight; }

    // The text it shows: a text field's text, a button's or label's title;
    // empty, and setting it does nothing, for kinds without one.
    virtual std::string text() const { return {}; }
    virtual void setText(const std::string&) {}

    // Click event: listeners run in the order they were added.
    void addClickListener(Listener listener);
    void clearClickListeners() { clickListeners_.clear(); }
    // A click on this object: its own handling (a button's sound and
    // selection), then the listeners.
    virtual void click();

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
    Component* parent_ = nullptr;
    std::vector<Listener> clickListeners_;
};

}  // namespace ui
