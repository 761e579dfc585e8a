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

constexpr const char* kLoginModel = "Model/LoginModel";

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
    if (LuaBehaviour* behaviour = luaBehaviour.get()) engine().destroyImmediate(behaviour);
    luaBehaviour = nullptr;
    Restart();
    // The restart that runs later raises it again.
    _isRestarted = false;
}

// A login model that fails to dispose must not strand the client half torn
// down: the failure is reported and the restart goes on.
void Main::disposeLoginModel() {
    try {
        Util::CallScriptMethod(kLoginModel, "DisposeAll", {});
    } catch (const std::exception& error) {
        Log::Error("restart: \"DisposeAll\" of {0} failed, the restart goes on: {1}", kLoginModel, error.what());
    }
}

void Main::executeRestart() {
    engine::Engine& engine = this->engine();
    engine::SceneObject* object = sceneObject();

    if (!isFinishHotUpdate) disposeLoginModel();
    _isRestarted = true;
    isRestart = true;
    if (NetworkManager::Instance) NetworkManager::DisposeLuaTable();
    LuaBehaviour::RemoveBehaviour("prefabs/worldmap");
    if (LuaBehaviour* behaviour = luaBehaviour.get()) engine.destroyImmediate(behaviour);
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
    LuaBehaviour::DisposeLuaTable();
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
