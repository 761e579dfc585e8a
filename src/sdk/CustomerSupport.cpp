// CustomerSupport — one Java call on the facade per operation.
#include "sdk/CustomerSupport.h"

#include <optional>
#include <stdexcept>

#include "platform/java/Class.h"
#include "platform/lua/ScriptCallback.h"
#include "sdk/InitSdk.h"

namespace KSFramework {
namespace {

// Turns each customer-support operation into one call on the Java facade and passes the facade's
// answers on to script callbacks. Operations fetch the handle through facade(), which rejects use
// before the handle exists; the FAQ ones also copy their options into a Java map. In the other
// direction, initialized and messageArrived read the callbacks from the per-generation script
// state and run them guarded.
java::Object hashMap(const CustomerSupport::Options& options) {
    java::Object map = java::Class("java.util.HashMap").construct();
    // The optional return type is for HashMap.put, which returns the key's former value, or null
    // for a new key. The source map has unique keys, so each put meets a new key.
    for (const auto& [key, value] : options) map.call<std::optional<std::string>>("put", key, value);
    return map;
}

}  // namespace

const java::Object& CustomerSupport::facade() {
    const java::Object& support = InitSdk::state().elvaObj;
    // An unset handle is turned into a clear error here, so the operations need no check of their
    // own.
    if (!support.valid()) throw std::logic_error("InitSdk has not been created: no customer-support facade");
    return support;
}

void CustomerSupport::Init(const std::string& appKey, const std::string& domain, const std::string& appId) {
    facade().call("init", appKey, domain, appId);
}

void CustomerSupport::ShowElva(const std::string& playerName, const std::string& playerUid,
                               const std::string& serverId, const std::string& showConversationFlag) {
    facade().call("showElva", playerName, playerUid, serverId, showConversationFlag);
}

void CustomerSupport::ShowConversation(const std::string& playerUid, const std::string& serverId) {
    facade().call("showConversation", playerUid, serverId);
}

// facade() is evaluated before the argument, so a call made too early throws before a Java map is
// built.
void CustomerSupport::ShowFAQs(const Options& options) { facade().call("showFAQs", hashMap(options)); }

void CustomerSupport::ShowFAQSection(const std::string& sectionPublishId, const Options& options) {
    facade().call("showFAQSection", sectionPublishId, hashMap(options));
}

void CustomerSupport::ShowSingleFAQ(const std::string& faqId, const Options& options) {
    facade().call("showSingleFAQ", faqId, hashMap(options));
}

void CustomerSupport::SetName(const std::string& gameName) { facade().call("setName", gameName); }
void CustomerSupport::SetUserName(const std::string& userName) { facade().call("setUserName", userName); }
void CustomerSupport::SetUserId(const std::string& playerUid) { facade().call("setUserId", playerUid); }
void CustomerSupport::SetServerId(const std::string& serverId) { facade().call("setServerId", serverId); }
void CustomerSupport::SetSDKLanguage(const std::string& language) { facade().call("setSDKLanguage", language); }

void CustomerSupport::SetPushToken(const std::string& token, std::int32_t platform) {
    facade().call("setPushTokenAndPlatform", token, platform);
}

// Returns nothing to the caller: the Java side only takes the id, and the reply comes later
// through messageArrived.
void CustomerSupport::QueryUnreadMessages(const std::string& playerUid) {
    facade().call("setUnreadMessageFetchUid", playerUid);
}

void CustomerSupport::initialized() {
    // A copy: the callback may replace itself.
    const auto callback = scriptState().OnInitialized;
    // Empty while no script has set it, and then the answer is simply dropped.
    if (callback) lua::callGuarded("CustomerSupport.OnInitialized", callback);
}

void CustomerSupport::messageArrived(const std::string& message) {
    const auto callback = scriptState().OnMessageArrived;
    // The lambda binds the message, since callGuarded is given something to call without
    // arguments. The callback is a copy here too, so it may replace itself while it runs.
    if (callback) lua::callGuarded("CustomerSupport.OnMessageArrived", [&] { callback(message); });
}

}  // namespace KSFramework
