// Transition — one tweened property.
#include "platform/ui/Transition.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Component.h"
#include "platform/ui/Tweens.h"

namespace ui {

// Animates one property of a UI object by letting a tweener feed values into it. A transition is
// built from an XML element, which fixes the target, property, end points and duration; play then
// hands those numbers to the Tweens scheduler, whose updates come back through apply. At most one
// tweener is held at a time, and stopping kills it before letting go.
Transition::Transition(std::string name, ui::Object& target, Property property, float from, float to, float duration)
    : engine::Object(std::move(name)), target_(&target), property_(property), from_(from), to_(to), duration_(duration) {}

std::shared_ptr<Transition> Transition::fromElement(const pugi::xml_node& element, Component& owner) {
    const std::string name = element.attribute("name").value();
    const std::string targetName = element.attribute("target").value();
    // An element without a target name animates the owner itself; a name that matches no child is
    // an error, not a fallback to the owner.
    ui::Object* target = targetName.empty() ? &owner : owner.getChild(targetName);
    if (!target) throw std::invalid_argument("<transition name=\"" + name + "\">: no child \"" + targetName + "\"");
    static const std::pair<const char*, Property> properties[] = {
        {"x", Property::X},         {"y", Property::Y},          {"alpha", Property::Alpha},
        {"scale", Property::Scale}, {"width", Property::Width}, {"height", Property::Height}};
    const std::string propertyName = element.attribute("property").value();
    for (const auto& [text, property] : properties)
        if (propertyName == text) {
            const float duration = attributes::number(element, "duration", 0.3f);
            if (duration < 0) throw std::invalid_argument("<transition name=\"" + name + "\">: negative duration");
            return std::make_shared<Transition>(name, *target, property, attributes::number(element, "from", 0),
                                                attributes::number(element, "to", 1), duration);
        }
    throw std::invalid_argument("<transition name=\"" + name + "\">: property=\"" + propertyName +
                                "\" is none of x, y, alpha, scale, width, height");
}

void Transition::apply(float value) {
    // The target may be gone while the tween still runs; its values are then ignored.
    ui::Object* target = target_.get();
    if (!target) return;
    switch (property_) {
    case Property::X: target->x = value; break;
    case Property::Y: target->y = value; break;
    case Property::Alpha: target->alpha = value; break;
    case Property::Scale: target->scaleX = target->scaleY = value; break;
    case Property::Width: target->width = value; break;
    case Property::Height: target->height = value; break;
    }
}

void Transition::play(std::function<void()> onComplete) {
    // Ends an earlier run first, or two tweeners would write the same property.
    stop();
    // The tweener reports nothing until the next scheduler update, so the start value is set here
    // at once. From 0 to 1 over 0.5 seconds, a step of 0.25 then writes 0.5.
    apply(from_);
    tweener_ = Tweens::to(from_, to_, duration_);
    // The listener holds a bare this, so the tweener must be killed before the transition goes
    // away; the destructor does that through stop.
    tweener_->onUpdate([this](float value) { apply(value); });
    tweener_->onComplete(std::move(onComplete));
}

void Transition::stop(bool complete) {
    // With complete true, this writes the end value through apply and also runs the listener given
    // to play; with false, neither happens.
    if (tweener_) tweener_->kill(complete);
    tweener_.reset();
}

// A tweener that has run to its end is still held, so its own state has to be asked too.
bool Transition::playing() const { return tweener_ && tweener_->running(); }

void Transition::dispose() {
    stop();
    markDestroyed();
}

}  // namespace ui
