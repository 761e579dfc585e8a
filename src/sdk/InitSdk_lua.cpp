// InitSdk_lua — the SDK bridge's script names.
#include "sdk/InitSdk.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void InitSdk::RegisterGlue(lua::Env& env) {
    lua::Class<InitSdk>(env, "KSFramework.InitSdk")
        .method("OnAIHelpInitialized", &InitSdk::OnAIHelpInitialized)
        .method("OnAIHelpMessageArrived", &InitSdk::OnAIHelpMessageArrived)
        // Activity calls
        .staticMethod("AutoLogin", &InitSdk::AutoLogin)
        .staticMethod("GusetLogin", &InitSdk::GusetLogin)
        .staticMethod("RoVODLogin", &InitSdk::RoVODLogin)
        .staticMethod("StartSDKLoginView", &InitSdk::StartSDKLoginView)
        .staticMethod("ReportServerCode", &InitSdk::ReportServerCode)
        .staticMethod("ReportRoleLevel", &InitSdk::ReportRoleLevel)
        .staticMethod("ExitLogin", &InitSdk::ExitLogin)
        .staticMethod("RequestSDKUserProfile", &InitSdk::RequestSDKUserProfile)
        .staticMethod("TrackGameEvent", &InitSdk::TrackGameEvent)
        .staticMethod("RequestSDKRcharge", &InitSdk::RequestSDKRcharge)
        .staticMethod("GetSkuDetail", &InitSdk::GetSkuDetail)
        .staticMethod("RequestSDKGMChat", &InitSdk::RequestSDKGMChat)
        .staticMethod("OpenAppStore", &InitSdk::OpenAppStore)
        .staticMethod("OpenBrowser", &InitSdk::OpenBrowser)
        .staticMethod("SetLocalLanguage", &InitSdk::SetLocalLanguage)
        .staticMethod("RequestOpenGallery", &InitSdk::RequestOpenGallery)
        .staticMethod("RequestOpenCamera", &InitSdk::RequestOpenCamera)
        .staticMethod("RequestGM", &InitSdk::RequestGM)
        .staticMethod("RequestSDKFAQView", &InitSdk::RequestSDKFAQView)
        .staticMethod("BindPlatform", &InitSdk::BindPlatform)
        .staticMethod("UnbindPlatform", &InitSdk::UnbindPlatform)
        .staticMethod("GetToken", &InitSdk::GetToken)
        .staticMethod("CanAccessCamera", &InitSdk::CanAccessCamera)
        .staticMethod("GetAndroidVersion", &InitSdk::GetAndroidVersion)
        .staticMethod("CanAccessGallery", &InitSdk::CanAccessGallery)
        .staticMethod("CanAccessGM", &InitSdk::CanAccessGM)
        // Customer support
        .staticMethod("AiHelpSetName", &InitSdk::AiHelpSetName)
        .staticMethod("AiHelpSetUserName", &InitSdk::AiHelpSetUserName)
        .staticMethod("AiHelpSetUserId", &InitSdk::AiHelpSetUserId)
        .staticMethod("AiHelpSetServerId", &InitSdk::AiHelpSetServerId)
        .staticMethod("AiHelpSetSDKLanguage", &InitSdk::AiHelpSetSDKLanguage)
        .staticMethod("AiHelpShowElva", &InitSdk::AiHelpShowElva)
        .staticMethod("AiHelpShowConversation", &InitSdk::AiHelpShowConversation)
        .staticMethod("AiHelpShowFAQSection", &InitSdk::AiHelpShowFAQSection)
        .staticMethod("AiHelpShowFAQs", &InitSdk::AiHelpShowFAQs)
        .staticMethod("AiHelpShowSingleFAQ", &InitSdk::AiHelpShowSingleFAQ)
        .staticMethod("GetUnreadMessageFetchUid", &InitSdk::GetUnreadMessageFetchUid)
        // Crash details and the keyboard
        .staticMethod("InitBuglyInfo", &InitSdk::InitBuglyInfo)
        .staticMethod("CustomCatchedException", &InitSdk::CustomCatchedException)
        .staticMethod("GetKeyboardHeight", &InitSdk::GetKeyboardHeight)
        .staticField("Instance", &InitSdk::State::Instance)
        .staticField("LocalVersion", &InitSdk::State::LocalVersion)
        .staticField("PkgVersion", &InitSdk::State::PkgVersion);
}

}  // namespace KSFramework
