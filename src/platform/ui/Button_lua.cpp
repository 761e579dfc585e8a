// Button_lua — UI.Label, UI.Button and UI.ButtonMode.
#include "platform/ui/Button.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Glue.h"

namespace ui {
namespace {

std::string iconOf(const Label& label) { return label.icon(); }
// The click sound name is a plain field read at each click, so a new name applies from the next
// click on, and an empty one turns the named sound off.
std::string soundNameOf(const Button& button) { return button._soundName; }
void setSoundNameOf(Button& button, std::string name) { button._soundName = std::move(name); }
float soundVolumeOf(const Button& button) { return button._soundVolume; }
void setSoundVolumeOf(Button& button, float volume) { button._soundVolume = volume; }

}  // namespace

void registerButtonGlue(lua::Env& env) {
    // Label is registered ahead of Button, which names it as its base below.
    lua::Class<Label>(env, "UI.Label").base<Component>().constructor<>().property("icon", &iconOf, &Label::setIcon);
    lua::Enum<ButtonMode>(env, "UI.ButtonMode")
        .value("Common", ButtonMode::Common)
        .value("Check", ButtonMode::Check)
        .value("Radio", ButtonMode::Radio);
    // The entries made with field point straight at the members, with no setter behind them.
    // Assigning selected therefore changes the flag alone; the sounds, page change and popup
    // toggle belong to click(). SoundVolume and soundVolumeScale are two separate values, and the
    // second is the one handed to PlayPackageSound.
    lua::Class<Button>(env, "UI.Button")
        .base<Label>()
        .constructor<>()
        .field("mode", &Button::mode)
        .field("selected", &Button::selected)
        .field("relatedController", &Button::relatedController)
        .field("relatedPageId", &Button::relatedPageId)
        .field("linkedPopup", &Button::linkedPopup)
        .field("soundVolumeScale", &Button::soundVolumeScale)
        .property("SoundName", &soundNameOf, &setSoundNameOf)
        .property("SoundVolume", &soundVolumeOf, &setSoundVolumeOf);
}

}  // namespace ui
