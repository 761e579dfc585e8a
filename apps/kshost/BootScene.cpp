// BootScene — one line per component of the boot scene.
#include "BootScene.h"

#include "boot/BuildSettings.h"
#include "boot/Main.h"
#include "engine/Engine.h"
#include "net/NetworkManager.h"

namespace kshost {

void buildBootScene(engine::Engine& engine) {
    auto* boot = engine.createObject(KSFramework::BuildSettings::Get("BootObjectName"));
    boot->markSurvivesSceneLoad();
    // The network manager comes first, so that Instance is set before Main's
    // start step runs the hot-update script.
    boot->addComponent<KSFramework::NetworkManager>();
    boot->addComponent<KSFramework::Main>();
}

}  // namespace kshost
