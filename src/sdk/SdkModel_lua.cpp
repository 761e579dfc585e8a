// SdkModel_lua — the SDK channel's script names.
#include "sdk/SdkModel.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// Exposes the SDK channel to scripts as KSFramework.SdkModel. JavaCallLua is registered as an
// instance method and CallSDK as a static one, while IsReLogin and LoginInfo pass through these
// small accessors to static fields, so their values do not depend on a particular component.
bool isReLogin() { return SdkModel::_isRelogin; }
void setIsReLogin(bool value) { SdkModel::_isRelogin = value; }
std::optional<std::string> loginInfo() { return SdkModel::_loginInfo; }
void setLoginInfo(std::optional<std::string> value) { SdkModel::_loginInfo = std::move(value); }

}  // namespace

void SdkModel::RegisterGlue(lua::Env& env) {
    lua::Class<SdkModel>(env, "KSFramework.SdkModel")
        .method("JavaCallLua", &SdkModel::JavaCallLua)
        .staticMethod("CallSDK", &SdkModel::CallSDK)
        .staticField("Instance", &SdkModel::Instance)
        .staticProperty("IsReLogin", &isReLogin, &setIsReLogin)
        .staticProperty("LoginInfo", &loginInfo, &setLoginInfo);
}

}  // namespace KSFramework
