// CustomerSupport_lua — Support.CustomerSupport.
#include "sdk/CustomerSupport.h"

#include "platform/lua/Class.h"

namespace KSFramework {

// Publishes the customer-support operations to Lua as static methods, together with two assignable
// callback fields. The fields point into ScriptState, so what a script assigns is what initialized
// and messageArrived later read, and it goes with that script generation. Those two and facade()
// are for host code and are not published.
void CustomerSupport::RegisterGlue(lua::Env& env) {
    // The FAQ names are registered twice, with and without options. ShowFAQs() sends an empty map,
    // not InitSdk's sdkParamConfig; ShowFAQs with a table sends that table's entries.
    lua::Class<CustomerSupport>(env, "Support.CustomerSupport")
        .staticField("OnInitialized", &CustomerSupport::ScriptState::OnInitialized)
        .staticField("OnMessageArrived", &CustomerSupport::ScriptState::OnMessageArrived)
        .staticMethod("Init", &CustomerSupport::Init)
        .staticMethod("ShowElva", &CustomerSupport::ShowElva)
        .staticMethod("ShowConversation", &CustomerSupport::ShowConversation)
        .staticMethod("ShowFAQs", [] { ShowFAQs({}); })
        .staticMethod("ShowFAQs", &CustomerSupport::ShowFAQs)
        .staticMethod("ShowFAQSection", [](const std::string& id) { ShowFAQSection(id, {}); })
        .staticMethod("ShowFAQSection", &CustomerSupport::ShowFAQSection)
        .staticMethod("ShowSingleFAQ", [](const std::string& id) { ShowSingleFAQ(id, {}); })
        .staticMethod("ShowSingleFAQ", &CustomerSupport::ShowSingleFAQ)
        .staticMethod("SetName", &CustomerSupport::SetName)
        .staticMethod("SetUserName", &CustomerSupport::SetUserName)
        .staticMethod("SetUserId", &CustomerSupport::SetUserId)
        .staticMethod("SetServerId", &CustomerSupport::SetServerId)
        .staticMethod("SetSDKLanguage", &CustomerSupport::SetSDKLanguage)
        .staticMethod("SetPushToken", &CustomerSupport::SetPushToken)
        .staticMethod("QueryUnreadMessages", &CustomerSupport::QueryUnreadMessages);
}

}  // namespace KSFramework
