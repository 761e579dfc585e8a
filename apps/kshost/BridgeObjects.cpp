// BridgeObjects — the bridge components on named persistent objects.
#include "BridgeObjects.h"

#include "base/BuildSettings.h"
#include "notify/NotifyMgr.h"
#include "platform/engine/Engine.h"
#include "sdk/InitSdk.h"
#include "sdk/SdkModel.h"
#include "ui/CustomInput.h"

namespace kshost {
namespace {

// The object is marked as persistent before the caller adds any component, so no component is ever
// attached to an unmarked one.
engine::SceneObject* persistentObject(engine::Engine& engine, const char* nameSetting) {
    auto* object = engine.createObject(KSFramework::BuildSettings::Get(nameSetting));
    object->markSurvivesSceneLoad();
    return object;
}

}  // namespace

void addBridgeObjects(engine::Engine& engine) {
    auto* sdk = persistentObject(engine, "SdkObjectName");
    // SdkModel goes on before InitSdk: when InitSdk's creation step calls into Java, the object
    // already carries the model.
    sdk->addComponent<KSFramework::SdkModel>();
    sdk->addComponent<KSFramework::InitSdk>();
    persistentObject(engine, "NotifyObjectName")->addComponent<KSFramework::NotifyMgr>();
    persistentObject(engine, "InputObjectName")->addComponent<KSFramework::CustomInput>();
}

}  // namespace kshost
