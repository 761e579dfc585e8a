// SdkModel — the generic channel from the platform SDK's Java side back into
// the scripts, and the way out for named SDK requests.
//
// The Java side calls JavaCallLua by name on this component's scene object
// (build setting SdkObjectName) with a JSON object whose member "luaFun"
// names the script event to fire; the event gets the whole text, and a
// failing event handler ends only itself.  CallSDK forwards a named request
// with JSON data to the platform variant made by the creation step (always
// AndroidSdkPlatform).  Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "sdk/PlatformBase.h"

namespace lua {
class Env;
}

namespace KSFramework {

class SdkModel : public engine::Component {
public:
    // The SDK channel's state in the client world.
    struct State {
        std::shared_ptr<Velkarion::SDK::PlatformBase> _platformBase;
        engine::Ref<SdkModel> Instance;
        // Plain stores for scripts (IsReLogin, LoginInfo).
        bool _isRelogin = false;
        std::optional<std::string> _loginInfo;
    };
    static State& state() { return base::World::current().get<State>(); }

    SdkModel();

    // Writes the banner and the text to the engine console, then fires the
    // event named by "luaFun".  Text that is not a JSON object, or has no
    // "luaFun", is an error line on the engine console and fires nothing.
    void JavaCallLua(const std::string& jsonStr);
    // Null or empty data writes "输入的参数是空" to the engine's error log;
    // without a platform variant nothing happens.
    static void CallSDK(const std::string& funcName, const std::optional<std::string>& jsonData);

    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;
};

}  // namespace KSFramework
