// Button — click handling and its description attributes.
#include "platform/ui/Button.h"

#include <pugixml.hpp>

#include <stdexcept>

#include "platform/ui/Attributes.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Package.h"

namespace ui {

// Runs a button's click and reads its settings from a description element. Both setup hooks pass
// through readButtonSettings, which fills the fields that click() later acts on. A click plays its
// sounds, updates the selection, then drives the linked controller and popup, and ends in
// Object::click(), so the listeners there see the finished state.
void Button::click() {
    // Holds the button through the whole click, since a controller or click listener may drop its
    // last owner. A button no shared_ptr owns yields null here instead of throwing.
    const std::shared_ptr<engine::Object> keep = weak_from_this().lock();
    const State& players = state();
    if (sound && players.PlayPackageSound) players.PlayPackageSound(sound, soundVolumeScale);
    if (!_soundName.empty() && players.PlayNamedSound) players.PlayNamedSound(_soundName);
    // A check button flips on each click; a radio button stays selected when clicked again. A
    // common button keeps its flag.
    if (mode == ButtonMode::Check) selected = !selected;
    else if (mode == ButtonMode::Radio) selected = true;
    // setSelectedPage throws for a page the controller lacks, which ends the click before the
    // popup and the listeners are reached.
    if (Controller* controller = relatedController.get(); controller && !relatedPageId.empty())
        controller->setSelectedPage(relatedPageId);
    if (Object* popup = linkedPopup.get()) popup->visible = !popup->visible;
    Object::click();
}

// Absent attributes keep the current values, so settings from an earlier pass survive a later
// element that omits them.
void Button::readButtonSettings(const pugi::xml_node& element) {
    if (const pugi::xml_attribute modeName = element.attribute("mode")) {
        const std::string value = modeName.value();
        if (value == "common") mode = ButtonMode::Common;
        else if (value == "check") mode = ButtonMode::Check;
        else if (value == "radio") mode = ButtonMode::Radio;
        else throw std::invalid_argument("<button name=\"" + name() + "\">: mode=\"" + value + "\" is not common, check or radio");
    }
    selected = attributes::boolean(element, "selected", selected);
    if (const pugi::xml_attribute soundName = element.attribute("sound")) {
        const PackageItem* item = Package::getItemByURL(soundName.value());
        if (!item)
            throw std::invalid_argument("<button name=\"" + name() + "\">: sound=\"" + soundName.value() +
                                        "\" is no package item URL");
        sound = item->clip;
        soundVolumeScale = item->volume;
    }
    // Read after the sound because the item's volume is the fallback: an item at 0.5 stays 0.5
    // without the attribute, while volume="0.8" replaces it rather than multiplying.
    soundVolumeScale = attributes::number(element, "volume", soundVolumeScale);
    relatedPageId = attributes::text(element, "page", relatedPageId);
    // Controllers and popups are found in the component holding the button.
    const Component* holder = parent();
    if (const pugi::xml_attribute controllerName = element.attribute("controller")) {
        // The button must already have a parent when its element names a controller or popup;
        // without one the lookup gives null and the element is rejected.
        Controller* controller = holder ? holder->getController(controllerName.value()) : nullptr;
        if (!controller)
            throw std::invalid_argument("<button name=\"" + name() + "\">: no controller \"" +
                                        controllerName.value() + "\" beside it");
        relatedController = controller;
    }
    if (const pugi::xml_attribute popupName = element.attribute("popup")) {
        Object* popup = holder ? holder->getChild(popupName.value()) : nullptr;
        if (!popup)
            throw std::invalid_argument("<button name=\"" + name() + "\">: no object \"" + popupName.value() + "\" beside it");
        linkedPopup = popup;
    }
}

void Button::setup(const pugi::xml_node& element) {
    Label::setup(element);
    readButtonSettings(element);
}

void Button::setupExtension(const pugi::xml_node& element) {
    Label::setupExtension(element);
    readButtonSettings(element);
}

}  // namespace ui
