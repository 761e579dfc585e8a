// ButtonSounds — the players: the named sound through the audio manager,
// the package's sound on a source of its own beside the stage.
#include "ui/ButtonSounds.h"

#include "audio/AudioManager.h"
#include "base/Log.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"

namespace KSFramework {
namespace {

constexpr const char* kClickSourceName = "UI.ClickSound";

// The persistent source package click sounds play on; null without an engine.
engine::AudioSource* clickSource() {
    if (!engine::Engine::hasCurrent()) return nullptr;
    engine::Engine& engine = engine::Engine::current();
    engine::SceneObject* object = engine.find(kClickSourceName);
    if (!object) {
        object = engine.createObject(kClickSourceName);
        object->markSurvivesSceneLoad();
    }
    auto* source = object->getComponent<engine::AudioSource>();
    return source ? source : object->addComponent<engine::AudioSource>();
}

}  // namespace

void InstallButtonSounds() {
    ui::Button::state().PlayNamedSound = [](const std::string& name) {
        AudioManager* manager = AudioManager::getInstance().get();
        if (!manager) return;
        Log::Debug("button click: PlayClip({0}, 1000, false)", name);
        manager->PlayClip(name, 1000, false);
    };
    ui::Button::state().PlayPackageSound = [](const std::shared_ptr<engine::AudioClip>& clip, float volume) {
        engine::AudioSource* source = clickSource();
        if (!source) return;
        source->setClip(clip);
        source->setVolume(volume);
        source->play();
    };
}

}  // namespace KSFramework
