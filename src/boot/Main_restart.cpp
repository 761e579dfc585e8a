// Main_restart — the restart of the script side and the hand-over after a
// finished hot update.
#include "boot/Main.h"

#include <exception>

#include "audio/AudioManager.h"
#include "base/Log.h"
#include "boot/KSGame.h"
#include "net/NetworkManager.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Tweens.h"
#include "pools/ObjectPoolManager.h"
#include "resources/ResMgr.h"
#include "script/LuaBehaviour.h"
#include "script/LuaModule.h"
#include "script/XLuaEvent.h"
#include "ui/CustomGLoader.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// The game's scripts run during the teardown: the login model, and the
// behaviours' "OnDestroy".  One that fails must not strand the client half
// torn down with no way on, so its error is reported and the restart goes on.
template <class Step>
void scriptStep(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        Log::Error("restart: {0} failed, the restart goes on: {1}", what, error.what());
    }
}

void destroyHotUpdateBehaviour(engine::Engine& engine, LuaBehaviour* behaviour) {
    if (behaviour)
        scriptStep("the hot-update behaviour's \"OnDestroy\"", [&] { engine.destroyImmediate(behaviour); });
}

}  // namespace

Main::Main() {
    defineOperation("doFinishHotUpdate", &Main::doFinishHotUpdate);
    defineOperation("executeRestart", &Main::executeRestart);
}

void Main::FinishHotUpdate() {
    isFinishHotUpdate = true;
    invoke("doFinishHotUpdate", 0.1);
}

void Main::Restart() { invoke("executeRestart", 0); }

void Main::doFinishHotUpdate() {
    ResMgr::SetFileSearchStrategy();
    destroyHotUpdateBehaviour(engine(), luaBehaviour.get());
    luaBehaviour = nullptr;
    Restart();
    // The restart that runs later raises it again.
    state()._isRestarted = false;
}

void Main::executeRestart() {
    engine::Engine& engine = this->engine();
    engine::SceneObject* object = sceneObject();

    if (!isFinishHotUpdate)
        scriptStep("\"DisposeAll\" of Model/LoginModel",
                   [] { Util::CallScriptMethod("Model/LoginModel", "DisposeAll", {}); });
    state()._isRestarted = true;
    isRestart = true;
    if (NetworkManager::state().Instance) NetworkManager::DisposeLuaTable();
    LuaBehaviour::RemoveBehaviour("prefabs/worldmap");
    destroyHotUpdateBehaviour(engine, luaBehaviour.get());
    ui::ObjectFactory::clear();
    engine.destroy(object->getComponent<KSGame>());
    engine.destroy(object->find("ObjectPool"));
    engine.destroy(object->getComponent<ObjectPoolManager>());
    ui::Tweens::update(engine.deltaTime());
    ui::Tweens::clean();
    ui::TextInput::disposeCaret();
    ui::Stage::setRestarting(true);
    if (engine::SceneObject* driver = engine.find(ui::Stage::DriverObjectName)) engine.destroyImmediate(driver);
    ui::Stage::dispose();
    CustomGLoader::DisposeLuaTable();
    scriptStep("the bound behaviours' \"OnDestroy\"", [] { LuaBehaviour::DisposeLuaTable(); });
    XLuaEvent::Clear();
    doStartGame();
}

void Main::doStartGame() {
    if (!isRestart) return;
    isRestart = false;
    if (isFinishHotUpdate) {
        isFinishHotUpdate = false;
        ResMgr::DisposeAll();
        ResMgr::PreloadManifest();
        if (const engine::Ref<AudioManager> audio = AudioManager::getInstance()) audio->CleanAudios();
        // The old copy's assets outlive its bundles for whoever still uses
        // them; the rest would stay for the life of the process, one set per
        // hot update.
        engine::BundleRegistry::unloadUnusedAssets();
    }
    ResMgr::ReLoadLGame("lgame");
    LuaModule::ReCreate();
    ui::Stage::setRestarting(false);
    ui::Stage::instantiate();
    ui::ObjectFactory::setLoaderExtension<CustomGLoader>();
    checkUpdate();
}

}  // namespace KSFramework
