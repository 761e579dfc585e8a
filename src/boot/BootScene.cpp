// BootScene — one line per component of the boot scene.
#include "boot/BootScene.h"

#include "audio/AudioManager.h"
#include "base/BuildSettings.h"
#include "boot/Main.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"

namespace KSFramework {

Main& BootScene::Build(engine::Engine& engine) {
    // Before the first frame, so that the audio manager answers from the first script on.
    auto* audio = engine.createObject(BuildSettings::Get("AudioManagerObjectName"));
    audio->markSurvivesSceneLoad();
    audio->addComponent<AudioManager>();

    auto* boot = engine.createObject(BuildSettings::Get("BootObjectName"));
    boot->markSurvivesSceneLoad();
    // The network manager comes first, so that Instance is set before Main's
    // start step runs the hot-update script.
    boot->addComponent<NetworkManager>();
    return *boot->addComponent<Main>();
}

}  // namespace KSFramework
