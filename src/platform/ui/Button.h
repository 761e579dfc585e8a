// Button — a label that clicks: selection modes (a plain button, a check
// box, a radio button), a linked controller page, a linked popup, the
// package's own click sound and, on top of it, a named click sound that
// the application plays ("common_button" unless changed; empty: none).
//
// The toolkit plays no sound itself: the application installs the two
// players of its client (state().PlayPackageSound, PlayNamedSound); a click
// without them is silent.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/World.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonMode { Common, Check, Radio };

class Button : public Label {
public:
    using PackageSoundPlayer = std::function<void(const std::shared_ptr<engine::AudioClip>& clip, float volume)>;
    using NamedSoundPlayer = std::function<void(const std::string& name)>;

    // The sound players in the client world.
    struct State {
        PackageSoundPlayer PlayPackageSound;
        NamedSoundPlayer PlayNamedSound;
    };
    static State& state() { return base::World::current().get<State>(); }

    const char* kind() const override { return "button"; }

    ButtonMode mode = ButtonMode::Common;
    bool selected = false;
    // Selected on click: the page `relatedPageId` of `relatedController`.
    engine::Ref<Controller> relatedController;
    std::string relatedPageId;
    // Shown and hidden in turn by clicks.
    engine::Ref<Object> linkedPopup;
    // The package's click sound and its volume scale.
    std::shared_ptr<engine::AudioClip> sound;
    float soundVolumeScale = 1;

    std::string _soundName = "common_button";
    float _soundVolume = 1;

    // The package sound, the named sound, selection, controller page and
    // popup, then the click listeners.
    void click() override;

    // mode="common|check|radio" selected sound volume controller page popup
    void setup(const pugi::xml_node& element) override;

protected:
    void setupExtension(const pugi::xml_node& element) override;

private:
    void readButtonSettings(const pugi::xml_node& element);
};

}  // namespace ui
