// InitSdk — the scripts' calls into the platform SDK: logins, account
// binding, purchases, role reports, store and browser, camera and gallery,
// customer-support screens, crash-report details, event tracking and the
// keyboard height.
//
// The component sits on the boot scene's SDK object (build setting
// SdkObjectName).  Its creation step takes the Java activity (the player
// class's static "currentActivity", build setting PlayerClass), makes the
// customer-support facade (SupportClass), registers this object's name for
// the facade's two callbacks and initialises it with the credentials
// SupportAppKey, SupportDomain and SupportAppId (never logged).  Every
// operation needs that step: before it, an operation throws
// std::logic_error.  Most operations make one Java call on the activity and
// write a banner of equals signs naming themselves straight to the engine
// console; Java failures reach the caller.  The Java side's answers arrive
// later, by name: here OnAIHelpInitialized and OnAIHelpMessageArrived, which
// fire the script events "AIhelpInited" and "GMOnMessage" and then call the
// customer-support callbacks, each a guarded script callback: a failing one
// ends only itself.  Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/java/Class.h"
#include "platform/java/Object.h"

namespace lua {
class Env;
}

namespace KSFramework {

class InitSdk : public engine::Component {
public:
    using ParamConfig = std::map<std::string, std::string>;

    // The SDK bridge's state in the client world; the handles are set by
    // the creation step.
    struct State {
        engine::Ref<InitSdk> Instance;
        java::Class playerClass;
        java::Object currentActivity;
        java::Object elvaObj;
        // Options passed with the FAQ screens: "directConversation" = "1".
        std::shared_ptr<ParamConfig> sdkParamConfig;
        // Versions for event reports; set by scripts.
        std::string LocalVersion;
        std::string PkgVersion;
    };
    static State& state() { return base::World::current().get<State>(); }

    InitSdk();

    // Activity calls.
    static void AutoLogin();
    static void GusetLogin();
    static void RoVODLogin(const std::string& type);
    static void StartSDKLoginView();
    static void ReportServerCode(const std::string& serverId, const std::string& roleId, const std::string& roleName);
    static void ReportRoleLevel(const std::string& level);
    static void ExitLogin();
    static void RequestSDKUserProfile();
    static void RequestSDKRcharge(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                                  const std::string& serverId, const std::string& productId,
                                  const std::string& orderId, const std::string& expand, std::int32_t purchaseType);
    static void GetSkuDetail(std::int32_t purchaseType, const std::string& productIdList);
    static void RequestSDKGMChat();
    static void OpenAppStore();
    static void OpenBrowser(const std::string& url);
    static void SetLocalLanguage(const std::string& iso);
    static void RequestOpenGallery();
    static void RequestOpenCamera();
    static void RequestGM();
    static void RequestSDKFAQView();
    static void BindPlatform(const std::string& type);
    static void UnbindPlatform(const std::string& type);
    static void GetToken();
    static bool CanAccessCamera();
    static bool CanAccessGallery();
    static bool CanAccessGM();
    static void InitBuglyInfo(const std::string& roleId, const std::string& appVersion);
    static void CustomCatchedException(const std::string& thr);

    // Posts the event report (device, versions, player, server, event, key,
    // value; a missing argument as JSON null) to the gate's
    // "/auth/reportevent", then, without waiting, calls "trackGameEvent"
    // with the name, key and value.  The post's outcome is only logged.
    static void TrackGameEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::optional<std::string>& player_id,
                               const std::optional<std::string>& server_id);

    // Customer-support operations, on the facade.
    static void AiHelpSetName(const std::string& gameName);
    static void AiHelpSetUserName(const std::string& userName);
    static void AiHelpSetUserId(const std::string& playerUid);
    static void AiHelpSetServerId(const std::string& serverId);
    static void AiHelpSetSDKLanguage(const std::string& sdkLanguage);
    static void AiHelpShowElva(const std::string& playerName, const std::string& playerUid,
                               const std::string& serverId, const std::string& showConversationFlag);
    static void AiHelpShowConversation(const std::string& playerUid, const std::string& serverId);
    static void AiHelpShowFAQSection(const std::string& sectionPublishId);
    static void AiHelpShowFAQs();
    static void AiHelpShowSingleFAQ(const std::string& faqId);
    static void GetUnreadMessageFetchUid(const std::string& playerUid);

    // The static int SDK_INT of android.os.Build$VERSION.
    static std::int32_t GetAndroidVersion();
    // The soft keyboard's height in UI units: (screen height - visible
    // window height) x the UI root's height (truncated) / screen height, in
    // integers; 0 for a screen height of 0.
    static std::int32_t GetKeyboardHeight();

    // Callbacks from the customer-support SDK.
    void OnAIHelpInitialized(const std::string& str);
    void OnAIHelpMessageArrived(const std::string& str);

    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;

private:
    // The activity handle, or std::logic_error before the creation step.
    static const java::Object& activity();
    // "=====…" + operation + "=====…" + details, straight to the engine console.
    static void banner(std::string_view operation, std::string_view details = {});
    template <class... A>
    static void callActivity(std::string_view operation, std::string_view method, const A&... args);
    // sdkParamConfig, for the FAQ screens; std::logic_error before the
    // creation step or when it was set to null.
    static const ParamConfig& faqOptions();
};

}  // namespace KSFramework
