// InitSdk — the creation step, the activity and customer-support calls and
// the customer-support callbacks.
#include "sdk/InitSdk.h"

#include <stdexcept>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/lua/Value.h"
#include "script/XLuaEvent.h"
#include "sdk/CustomerSupport.h"
#include "sdk/CurrentActivity.h"

namespace KSFramework {

// Links scripts to the Java activity and the customer-support facade. The constructor ties the two
// answer names to their handlers, so they are in place before awake gives this object's name to
// the facade. awake fills the world's State, and the static operations then work from that state
// alone: activity calls through activity(), support calls through CustomerSupport. Answers come
// back by name, and each handler fires a script event first and the matching CustomerSupport
// callback second.
InitSdk::InitSdk() {
    answer("OnAIHelpInitialized", &InitSdk::OnAIHelpInitialized);
    answer("OnAIHelpMessageArrived", &InitSdk::OnAIHelpMessageArrived);
}

// State is filled step by step, and a Java failure leaves the earlier steps done. If making the
// support object throws on the first run, currentActivity is already set, so activity calls work
// while support calls still throw std::logic_error.
void InitSdk::awake() {
    State& sdk = state();
    sdk.Instance = this;
    // Shared so that scripts can replace the table or set it to nil; faqOptions checks for the
    // latter.
    sdk.sdkParamConfig = std::make_shared<ParamConfig>(ParamConfig{{"directConversation", "1"}});
    sdk.playerClass = Velkarion::SDK::PlayerClass();
    sdk.currentActivity = sdk.playerClass.getStatic<java::Object>("currentActivity");
    sdk.elvaObj = java::Class(BuildSettings::Get("SupportClass")).construct();
    const std::string& receiver = sceneObject()->name();
    // Both callbacks are registered before init, so an answer that init sets off already has a
    // receiver.
    sdk.elvaObj.call("registerInitializationCallback", receiver);
    sdk.elvaObj.call("registerMessageArrivedCallback", receiver);
    sdk.elvaObj.call("init", BuildSettings::Get("SupportAppKey"), BuildSettings::Get("SupportDomain"),
                     BuildSettings::Get("SupportAppId"));
}

// Returns a reference to the handle in the world's state, not a new handle. The check makes a call
// before awake fail with a clear message instead of reaching Java with an empty handle.
const java::Object& InitSdk::activity() {
    const java::Object& current = state().currentActivity;
    if (!current.valid()) throw std::logic_error("InitSdk has not been created: no activity handle");
    return current;
}

void InitSdk::banner(std::string_view operation, std::string_view details) {
    // The views are turned into strings because operator+ does not join a std::string and a
    // string_view. Details follow the second run of equals signs directly, so callers bring their
    // own leading space, as in "  level 5".
    base::Console::log("====================" + std::string(operation) + "====================" +
                         std::string(details));
}

// The banner comes before the handle check, so a call made too early still leaves its name in the
// console before it throws. Arguments are not logged; operations that want them logged call banner
// themselves. The template is defined here, so only code in this source file can instantiate it.
template <class... A>
void InitSdk::callActivity(std::string_view operation, std::string_view method, const A&... args) {
    banner(operation);
    activity().call(method, args...);
}


// ---- Activity calls -----------------------------------------------------------

void InitSdk::AutoLogin() { callActivity("AutoLogin", "autoLogin"); }
// Java methods are found by this text at run time, so the spelling must stay equal to the
// activity's method name.
void InitSdk::GusetLogin() { callActivity("GusetLogin", "gusetLogin"); }
void InitSdk::RoVODLogin(const std::string& type) { callActivity("RoVODLogin", "roVODLogin", type); }
void InitSdk::StartSDKLoginView() { callActivity("StartSDKLoginView", "startSDKLoginView"); }

// Written out instead of using callActivity so that the banner can show the values.
void InitSdk::ReportServerCode(const std::string& serverId, const std::string& roleId, const std::string& roleName) {
    banner("ReportServerCode", "  serverId  " + serverId + "  roleId " + roleId + "  roleName " + roleName);
    activity().call("reportServerCode", serverId, roleId, roleName);
}

void InitSdk::ReportRoleLevel(const std::string& level) {
    banner("ReportRoleLevel", "  level " + level);
    activity().call("reportRoleLevel", level);
}

void InitSdk::ExitLogin() { callActivity("ExitLogin", "exitLogin"); }
void InitSdk::RequestSDKUserProfile() { callActivity("RequestSDKUserProfile", "requestSDKUserProfile"); }

// The strings go to Java in the same order as the parameters, and purchaseType goes last as an
// integer. The banner lists the seven strings but not purchaseType.
void InitSdk::RequestSDKRcharge(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                                const std::string& serverId, const std::string& productId, const std::string& orderId,
                                const std::string& expand, std::int32_t purchaseType) {
    banner("RequestSDKRcharge", " roleId : " + roleId + " roleName : " + roleName + " roleLevel : " + roleLevel +
                                    " serverId : " + serverId + " productId : " + productId + " orderId : " +
                                    orderId + " expand : " + expand);
    activity().call("requestSDKRcharge", roleId, roleName, roleLevel, serverId, productId, orderId, expand,
                    purchaseType);
}

// The product ids go through as one string; nothing here splits or checks it.
void InitSdk::GetSkuDetail(std::int32_t purchaseType, const std::string& productIdList) {
    callActivity("GetSkuDetail", "getSkuDetail", purchaseType, productIdList);
}

void InitSdk::RequestSDKGMChat() { callActivity("RequestSDKGMChat", "requestSDKGMChat"); }
void InitSdk::OpenAppStore() { callActivity("OpenAppStore", "openAppStore"); }
void InitSdk::OpenBrowser(const std::string& url) { callActivity("OpenBrowser", "openBrowser", url); }
void InitSdk::SetLocalLanguage(const std::string& iso) { callActivity("SetLocalLanguage", "setLocalLanguage", iso); }
void InitSdk::RequestOpenGallery() { callActivity("RequestOpenGallery", "requestOpenGallery"); }
void InitSdk::RequestOpenCamera() { callActivity("RequestOpenCamera", "requestOpenCamera"); }
void InitSdk::RequestGM() { callActivity("RequestGM", "requestGM"); }
void InitSdk::RequestSDKFAQView() { callActivity("RequestSDKFAQView", "requestSDKFAQView"); }
// This name and the next two begin with a capital on the Java side as well, unlike the calls
// above. Java names are case-sensitive, so they can't be made uniform here alone.
void InitSdk::BindPlatform(const std::string& type) { callActivity("BindPlatform", "BindPlatform", type); }
void InitSdk::UnbindPlatform(const std::string& type) { callActivity("UnbindPlatform", "UnbindPlatform", type); }
void InitSdk::GetToken() { callActivity("GetToken", "GetToken"); }

// The three access queries return Java's answer at once and write no banner.
bool InitSdk::CanAccessCamera() { return activity().call<bool>("canAccessCamera"); }
bool InitSdk::CanAccessGallery() { return activity().call<bool>("canAccessGallery"); }
bool InitSdk::CanAccessGM() { return activity().call<bool>("canAccessGM"); }

// Going through callActivity keeps the role id and version out of the console.
void InitSdk::InitBuglyInfo(const std::string& roleId, const std::string& appVersion) {
    callActivity("InitBuglyInfo", "initBuglyInfo", roleId, appVersion);
}

void InitSdk::CustomCatchedException(const std::string& thr) {
    callActivity("CustomCatchedException", "customCatchedException", thr);
}

// ---- Customer support -----------------------------------------------------------

const InitSdk::ParamConfig& InitSdk::faqOptions() {
    // Called only for its check. Before the creation step the options are null as well, and
    // without this line the caller would be told to assign a table when the real cause is the
    // missing facade.
    CustomerSupport::facade();
    const std::shared_ptr<ParamConfig>& options = state().sdkParamConfig;
    // Reached when a script has set the field to nil after the creation step.
    if (!options) throw std::logic_error("InitSdk.sdkParamConfig is nil; assign a table to it");
    return *options;
}

// Like the support calls below, it writes the banner first, so the name is logged even when
// CustomerSupport then throws because there is no facade.
void InitSdk::AiHelpSetName(const std::string& gameName) {
    banner("AiHelpSetName");
    CustomerSupport::SetName(gameName);
}
void InitSdk::AiHelpSetUserName(const std::string& userName) {
    banner("AiHelpSetUserName");
    CustomerSupport::SetUserName(userName);
}
void InitSdk::AiHelpSetUserId(const std::string& playerUid) {
    banner("AiHelpSetUserId");
    CustomerSupport::SetUserId(playerUid);
}
void InitSdk::AiHelpSetServerId(const std::string& serverId) {
    banner("AiHelpSetServerId");
    CustomerSupport::SetServerId(serverId);
}
void InitSdk::AiHelpSetSDKLanguage(const std::string& sdkLanguage) {
    banner("AiHelpSetSDKLanguage");
    CustomerSupport::SetSDKLanguage(sdkLanguage);
}

void InitSdk::AiHelpShowElva(const std::string& playerName, const std::string& playerUid, const std::string& serverId,
                             const std::string& showConversationFlag) {
    banner("AiHelpShowElva");
    CustomerSupport::ShowElva(playerName, playerUid, serverId, showConversationFlag);
}

void InitSdk::AiHelpShowConversation(const std::string& playerUid, const std::string& serverId) {
    banner("AiHelpShowConversation");
    CustomerSupport::ShowConversation(playerUid, serverId);
}

// Sends the stored options, by default "directConversation" = "1", whereas the script call
// CustomerSupport.ShowFAQSection with only an id sends none.
void InitSdk::AiHelpShowFAQSection(const std::string& sectionPublishId) {
    banner("AiHelpShowFAQSection");
    CustomerSupport::ShowFAQSection(sectionPublishId, faqOptions());
}

void InitSdk::AiHelpShowFAQs() {
    banner("AiHelpShowFAQs");
    CustomerSupport::ShowFAQs(faqOptions());
}

void InitSdk::AiHelpShowSingleFAQ(const std::string& faqId) {
    banner("AiHelpShowSingleFAQ");
    CustomerSupport::ShowSingleFAQ(faqId, faqOptions());
}

// Despite its name it returns nothing: it passes the id on as a query, and the reply arrives in
// OnAIHelpMessageArrived.
void InitSdk::GetUnreadMessageFetchUid(const std::string& playerUid) {
    banner("GetUnreadMessageFetchUid");
    CustomerSupport::QueryUnreadMessages(playerUid);
}

// ---- Callbacks ----------------------------------------------------------------

void InitSdk::OnAIHelpInitialized(const std::string& str) {
    base::Console::log("=======OnAIHelpInitialized=================  " + str);
    // CallEvent lets a Lua error propagate, so the guard is what lets the callback below still
    // run. With no function registered, the event only logs a warning. The event name must match
    // the scripts' spelling exactly, including the small "h".
    lua::callGuarded("The SDK event AIhelpInited", [&] { XLuaEvent::CallEvent("AIhelpInited", {lua::Value(str)}); });
    CustomerSupport::initialized();
}

void InitSdk::OnAIHelpMessageArrived(const std::string& str) {
    base::Console::log("=======OnAIHelpMessageArrived=================  " + str);
    // The same text goes out by two routes, so a script that registers for GMOnMessage and also
    // sets OnMessageArrived receives each message twice, the event first.
    lua::callGuarded("The SDK event GMOnMessage", [&] { XLuaEvent::CallEvent("GMOnMessage", {lua::Value(str)}); });
    CustomerSupport::messageArrived(str);
}

}  // namespace KSFramework
