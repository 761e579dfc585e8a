// KSGame — the creation step, the shared services and the atlas handler.
#include "boot/KSGame.h"

#include <stdexcept>

#include "audio/AudioManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/SpriteAtlas.h"
#include "pools/ObjectPoolManager.h"
#include "resources/ResMgr.h"
#include "script/KTool.h"
#include "script/LuaModule.h"

namespace KSFramework {
// Creation publishes this component before anything else, then readies the services and runs the
// "Init" script last, so the script finds the instance, the Lua environment, the object pool, the
// atlas handler and the manifest in place. From then on the engine's atlas requests reach
// OnAtlasRequested through the subscription, until onDestroy ends it.
void KSGame::awake() {
    state().Instance = this;
    AudioManager::SetRoutineRunner(this);
    PrintInfos();
    sceneObject()->markSurvivesSceneLoad();
    AddComponents();
    LuaModule::Instance().CallScript("Init");
}

// The handler holds a bare pointer to this component, so it must be gone before the component is.
// The check covers a component destroyed before it subscribed.
void KSGame::onDestroy() {
    if (_atlasSubscription) engine::SpriteAtlasRequests::unsubscribe(*_atlasSubscription);
    _atlasSubscription.reset();
}

void KSGame::PrintInfos() {
    const engine::Settings& settings = engine::Engine::current().settings();
    if (!settings.developmentBuild) return;
    const std::string separator(84, '=');
    Log::Info(separator);
    Log::Info("Application.platform = {0}", engine::platformName(settings.platform));
    Log::Info("Application.dataPath = {0}", settings.applicationDataDirectory);
    Log::Info("Application.streamingAssetsPath = {0} , WritePermission: {1}", settings.inAppDataDirectory,
              Base::KTool::HasWriteAccessToFolder(settings.inAppDataDirectory));
    Log::Info("Application.persistentDataPath = {0} , WritePermission: {1}", settings.persistentDataDirectory,
              Base::KTool::HasWriteAccessToFolder(settings.persistentDataDirectory));
    Log::Info("Application.temporaryCachePath = {0} , WritePermission: {1}", settings.temporaryCacheDirectory,
              Base::KTool::HasWriteAccessToFolder(settings.temporaryCacheDirectory));
    Log::Info("Application.engineVersion = {0}", settings.engineVersion);
    Log::Info("SystemInfo.deviceModel = {0}", settings.deviceModel);
    Log::Info("SystemInfo.deviceUniqueIdentifier = {0}", settings.deviceUniqueIdentifier);
    Log::Info("SystemInfo.graphicsDeviceVersion = {0}", settings.graphicsDeviceVersion);
    Log::Info(separator);
}

void KSGame::AddComponents() {
    // An environment that already exists is kept, along with whatever was loaded into it.
    if (!LuaModule::Instance().luaEnv()) LuaModule::ReCreate();
    engine::SceneObject* object = sceneObject();
    if (!object) throw std::logic_error("KSGame.AddComponents: this KSGame is destroyed");
    // This check and the one on the subscription make a repeated call harmless: no second pool
    // manager is added, and one request is not answered twice.
    if (!object->getComponent<ObjectPoolManager>()) object->addComponent<ObjectPoolManager>();
    if (!_atlasSubscription)
        _atlasSubscription = engine::SpriteAtlasRequests::subscribe(
            [this](const std::string& atlasName, const engine::SpriteAtlasRequests::Deliver& action) {
                OnAtlasRequested(atlasName, action);
            });
    ResMgr::PreloadManifest();
}

void KSGame::OnAtlasRequested(const std::string& atlasName, const engine::SpriteAtlasRequests::Deliver& action) {
    const std::string path = "uiatlas/" + atlasName;
    // Only the bundle is looked up in lower case; the asset name below comes from the path as
    // requested. For the atlas "Icons" the bundle is "uiatlas/icons", while GetAssetName receives
    // "uiatlas/Icons".
    engine::AssetBundle* bundle = ResMgr::Current().LoadBundleSync(base::lowerCase(path));
    if (!bundle)
        throw std::runtime_error("the sprite atlas \"" + atlasName + "\" was requested, but the bundle \"" +
                                 base::lowerCase(path) + "\" could not be opened");
    // The answer is delivered before this call returns, since the bundle was loaded synchronously.
    action(bundle->loadAsset<engine::SpriteAtlas>(ResMgr::GetAssetName(path)));
}

}  // namespace KSFramework
