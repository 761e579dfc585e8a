// SdkModel_lua — the SDK channel's script names.
#include "sdk/SdkModel.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

bool isReLogin() { return SdkModel::state()._isRelogin; }
void setIsReLogin(bool value) { SdkModel::state()._isRelogin = value; }
std::optional<std::string> loginInfo() { return SdkModel::state()._loginInfo; }
void setLoginInfo(std::optional<std::string> value) { SdkModel::state()._loginInfo = std::move(value); }

}  // namespace

void SdkModel::RegisterGlue(lua::Env& env) {
    lua::Class<SdkModel>(env, "KSFramework.SdkModel")
        .method("JavaCallLua", &SdkModel::JavaCallLua)
        .staticMethod("CallSDK", &SdkModel::CallSDK)
        .staticField("Instance", &SdkModel::State::Instance)
        .staticProperty("IsReLogin", &isReLogin, &setIsReLogin)
        .staticProperty("LoginInfo", &loginInfo, &setLoginInfo);
}

}  // namespace KSFramework
