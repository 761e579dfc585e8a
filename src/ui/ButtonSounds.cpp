// ButtonSounds — the players.  The audio manager is not part of this
// build yet: until it is, each request is logged in the form PlayClip
// takes it, so runs show what a click would play.
#include "ui/ButtonSounds.h"

#include "base/Log.h"
#include "platform/ui/Button.h"

namespace KSFramework {

void InstallButtonSounds() {
    ui::Button::PlayNamedSound = [](const std::string& name) { Log::Info("PlayClip({0}, 1000, false)", name); };
    ui::Button::PlayPackageSound = [](const std::shared_ptr<engine::AudioClip>& clip, float volume) {
        Log::Debug("click sound {0} at volume {1}", clip->name(), volume);
    };
}

}  // namespace KSFramework
