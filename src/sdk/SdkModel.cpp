// SdkModel — the JavaCallLua channel and request forwarding.
#include "sdk/SdkModel.h"

#include <nlohmann/json.hpp>

#include "base/Console.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/JsonText.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/lua/Value.h"
#include "script/XLuaEvent.h"
#include "sdk/AndroidSdkPlatform.h"

namespace KSFramework {

SdkModel::SdkModel() { answer("JavaCallLua", &SdkModel::JavaCallLua); }

void SdkModel::awake() {
    State& sdk = state();
    sdk.Instance = this;
    sdk._platformBase = std::make_shared<Velkarion::SDK::AndroidSdkPlatform>();
}

void SdkModel::JavaCallLua(const std::string& jsonStr) {
    base::Console::log("==============JavaCallLua==============" + jsonStr);
    // A malformed text is the Java side's fault; it must not cost the other
    // deliveries of the frame, so it ends here as an error line.
    nlohmann::json parsed;
    std::string problem;
    try {
        parsed = engine::json_text::parse(jsonStr, "the text");
    } catch (const engine::FormatError& error) {
        problem = std::string(" (") + error.what() + ")";
    }
    if (!parsed.is_object()) {
        base::Console::error("JavaCallLua: the text from the Java side is not a JSON object" + problem);
        return;
    }
    const auto luaFun = parsed.find("luaFun");
    if (luaFun == parsed.end()) {
        base::Console::error("========luaFun id not found ===============" + jsonStr);
        return;
    }
    const std::string event = luaFun->is_string() ? luaFun->get<std::string>() : luaFun->dump();
    lua::callGuarded("The SDK event " + event, [&] { XLuaEvent::CallEvent(event, {lua::Value(jsonStr)}); });
}

void SdkModel::CallSDK(const std::string& funcName, const std::optional<std::string>& jsonData) {
    if (!jsonData || jsonData->empty()) {
        base::Console::error("输入的参数是空");
        return;
    }
    // A copy: the request may replace the variant.
    const std::shared_ptr<Velkarion::SDK::PlatformBase> platform = state()._platformBase;
    if (platform) platform->CallSDK(funcName, *jsonData);
}

}  // namespace KSFramework
