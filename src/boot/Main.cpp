// Main — the start step, the entry into the game and the data cache.
#include "boot/Main.h"

#include <stdexcept>

#include "base/Log.h"
#include "boot/KSGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Root.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "sdk/InitSdk.h"
#include "sdk/SdkController.h"
#include "ui/ButtonSounds.h"
#include "ui/CustomGLoader.h"
#include "util/ReplaceFile.h"

namespace KSFramework {

void Main::start() {
    try {
        boot();
    } catch (...) {
        bootFailure_ = std::current_exception();
        throw;
    }
}

void Main::boot() {
    engine::Engine& engine = this->engine();
    engine::Settings& settings = engine.settings();

    Log::LogLevel() =
        settings.developmentBuild || engine::isEditor(settings.platform) ? LogLevel::Debug : LogLevel::Info;
    state().Instance = this;
    engine.setTargetFrameRate(30);
    settings.sleepTimeout = engine::Settings::NeverSleep;
    KResourceModule::Instance(state().EditorEnableHotUpdate);
    // A write that a killed process left unfinished lies beside its target
    // as a temporary file, which nothing reads and which a write into the
    // same directory would clear; a game that never writes there again
    // would keep it for good.
    removeStaleTemporaries(KResourceModule::DocumentPath());
    ResMgr::SetFileSearchStrategy();
    // The crash-report start reads the game-files version through the
    // resource paths and the search strategy, so it follows them.
    Velkarion::SDK::SdkController::InitSdk();
    ResMgr::PreloadManifest();
    ResMgr::state().LanguageToSdk = &InitSdk::SetLocalLanguage;
    ui::ObjectFactory::setLoaderExtension<CustomGLoader>();
    InstallButtonSounds();
    setScreenMatch();
    checkUpdate();
}

void Main::setScreenMatch() { ui::Root::setContentScaleFactor(750, 1334, ui::ScreenMatchMode::MatchWidth); }

void Main::checkUpdate() { luaBehaviour = LuaBehaviour::AddLuaComponent(sceneObject(), std::string(luaEntry)); }

void Main::GotoGame() {
    engine::SceneObject* object = sceneObject();
    if (!object) throw std::logic_error("Main.GotoGame: this Main is destroyed");
    if (!object->getComponent<KSGame>()) object->addComponent<KSGame>();
}

bool Main::Restarted() { return state()._isRestarted; }

// ---- Data cache -------------------------------------------------------------

Main::DataCache& Main::dataCache() {
    const std::shared_ptr<DataCache>& cache = state()._dataCache;
    if (!cache) throw std::logic_error("Main._dataCache is nil; assign a map to it");
    return *cache;
}

void Main::SetData(const std::string& key, const std::string& value) {
    DataCache& cache = dataCache();
    if (cache.contains(key)) Log::Warning("SetDataCache repeat key: " + key);
    cache.insert_or_assign(key, value);
}

std::string Main::GetData(const std::string& key) {
    const DataCache& cache = dataCache();
    const auto found = cache.find(key);
    return found == cache.end() ? std::string() : found->second;
}

void Main::DelData(const std::string& key) { dataCache().erase(key); }

}  // namespace KSFramework
