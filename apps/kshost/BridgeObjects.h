// BridgeObjects — the boot scene's persistent objects through which the
// platform's Java side reaches the host by name: the SDK object (SdkModel
// and InitSdk), the notification object (NotifyMgr) and the text-input
// object (CustomInput), named by the build settings SdkObjectName,
// NotifyObjectName and InputObjectName.
#pragma once

namespace engine {
class Engine;
}

namespace kshost {

// The Java side must be in place: InitSdk's creation step calls it.
void addBridgeObjects(engine::Engine& engine);

}  // namespace kshost
