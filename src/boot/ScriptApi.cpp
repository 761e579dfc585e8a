// ScriptApi — the list of glue registrations.
#include "boot/ScriptApi.h"

#include "audio/AudioManager.h"
#include "audio/EngineAudio.h"
#include "boot/ExitRequest.h"
#include "boot/KSGame.h"
#include "boot/Main.h"
#include "net/ByteBuffer.h"
#include "net/ConnEvent.h"
#include "net/Converter.h"
#include "net/GateConfig.h"
#include "net/KCPClient.h"
#include "net/Message.h"
#include "net/NetworkManager.h"
#include "net/Protocal.h"
#include "net/SocketClient.h"
#include "notify/NotifyMgr.h"
#include "platform/tween/Glue.h"
#include "platform/ui/Glue.h"
#include "pools/ObjectPoolManager.h"
#include "resources/EngineAssets.h"
#include "resources/EngineBundles.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"
#include "script/ComponentGlue.h"
#include "script/EngineAnimation.h"
#include "script/EngineCollections.h"
#include "script/EngineComponents.h"
#include "script/EngineDebug.h"
#include "script/EngineGeometry.h"
#include "script/EngineMath.h"
#include "script/EngineScene.h"
#include "script/EngineServices.h"
#include "script/EngineTime.h"
#include "script/EngineValues.h"
#include "script/KTool.h"
#include "script/LogGlue.h"
#include "script/LuaBehaviour.h"
#include "script/LuaModule.h"
#include "script/XLuaEvent.h"
#include "script/XluaEventType.h"
#include "sdk/CustomerSupport.h"
#include "sdk/InitSdk.h"
#include "sdk/SdkController.h"
#include "sdk/SdkModel.h"
#include "ui/CustomGLoader.h"
#include "ui/CustomInput.h"
#include "ui/EmojiesMgr.h"
#include "ui/FUIController.h"
#include "ui/FUIUtils.h"
#include "util/ObjectUtil.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

using Registration = void (*)(lua::Env&);

// One line per class; a class's glue lives in its Foo_lua.cpp.
constexpr Registration kRegistrations[] = {
    &RegisterEngineSceneGlue,
    &RegisterComponentGlue,
    &RegisterEngineComponentsGlue,
    &RegisterEngineMathGlue,
    &RegisterEngineGeometryGlue,
    &RegisterEngineTimeGlue,
    &RegisterEngineDebugGlue,
    &RegisterEngineAnimationGlue,
    &RegisterEngineServicesGlue,
    &RegisterEngineCollectionsGlue,
    &RegisterEngineAssetsGlue,
    &Main::RegisterGlue,
    &KSGame::RegisterGlue,
    &RegisterLogGlue,
    &LuaModule::RegisterGlue,
    &GateConfig::RegisterGlue,
    &LuaBehaviour::RegisterGlue,
    &XLuaEvent::RegisterGlue,
    &RegisterXluaEventTypeGlue,
    &Util::RegisterGlue,
    &ObjectUtil::RegisterGlue,
    &KResourceModule::RegisterGlue,
    &ResMgr::RegisterGlue,
    &Base::KTool::RegisterGlue,
    &ByteBuffer::RegisterGlue,
    &NetworkManager::RegisterGlue,
    &SocketClient::RegisterGlue,
    &RegisterMessageGlue,
    &RegisterConnEventGlue,
    &Protocal::RegisterGlue,
    &Converter::RegisterGlue,
    &ObjectPoolManager::RegisterGlue,
    &KCPClient::RegisterGlue,
    &RegisterEngineBundlesGlue,
    &RegisterEngineAudioGlue,
    &AudioManager::RegisterGlue,
    &RegisterEngineValuesGlue,
    &InitSdk::RegisterGlue,
    &CustomerSupport::RegisterGlue,
    &SdkModel::RegisterGlue,
    &Velkarion::SDK::SdkController::RegisterGlue,
    &NotifyMgr::RegisterGlue,
    &CustomInput::RegisterGlue,
    &tween::RegisterGlue,
    &ui::RegisterGlue,
    &FUIController::RegisterGlue,
    &FUIUtils::RegisterGlue,
    &CustomGLoader::RegisterGlue,
    &EmojiesMgr::RegisterGlue,
    &ExitRequest::RegisterGlue,
};

}  // namespace

// Fills one Lua environment and keeps nothing between calls, so it can run again for another
// environment. That happens within one process: a restart reaches Main::doStartGame, whose
// LuaModule::ReCreate replaces the environment, and the new one starts without these classes. A
// registration on the list must therefore work once per environment, not once per process, and
// must not hold on to the `env` of an earlier run. The classes have to be in place before
// checkUpdate binds the hot-update script, since that script calls Main's methods by their
// registered names.
void ScriptApi::RegisterAll(lua::Env& env) {
    // Runs front to back through the table, so position is the only thing that orders the
    // registrations. A class must stand below the one it inherits: RegisterComponentGlue is the
    // second entry and Main::RegisterGlue comes later, so Engine.Component is there when
    // KSFramework.Main is published. The array takes its length from its entries, so a new class
    // needs just its own line; without one its glue still compiles but is not run here. An
    // exception from one entry leaves the loop, with the earlier classes registered and the later
    // ones not.
    for (Registration registration : kRegistrations) registration(env);
}

}  // namespace KSFramework
