// Transition — a named animation of a component: one property of one
// child (or of the component) tweened from a value to another.
//
//   <transition name="show" target="title" property="alpha" from="0" to="1" duration="0.3"/>
//
// Properties: x, y, alpha, scale (both axes), width, height.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Object.h"

namespace pugi {
class xml_node;
}

namespace ui {

class Component;
class ValueTween;

class Transition : public engine::Object {
public:
    enum class Property { X, Y, Alpha, Scale, Width, Height };

    Transition(std::string name, ui::Object& target, Property property, float from, float to, float duration);
    // Throws std::invalid_argument for an unknown target or property.
    ~Transition() override { stop(); }
    static std::shared_ptr<Transition> fromElement(const pugi::xml_node& element, Component& owner);

    // Starts from the first value; `onComplete` runs when it ends (not when
    // stopped).  Playing again restarts it.
    void play(std::function<void()> onComplete = {});
    // With `complete`, jumps to the end value first.
    void stop(bool complete = false);
    bool playing() const;
    float duration() const noexcept { return duration_; }
    void dispose();

private:
    void apply(float value);

    engine::Ref<ui::Object> target_;
    Property property_;
    float from_, to_, duration_;
    std::shared_ptr<ValueTween> tweener_;
};

}  // namespace ui
