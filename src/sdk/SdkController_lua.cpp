// SdkController_lua — the SDK start-up's script name.
#include "sdk/SdkController.h"

#include "platform/lua/Class.h"

namespace Velkarion::SDK {

void SdkController::RegisterGlue(lua::Env& env) {
    lua::Class<SdkController>(env, "Velkarion.SDK.SdkController").staticMethod("InitSdk", &SdkController::InitSdk);
}

}  // namespace Velkarion::SDK
