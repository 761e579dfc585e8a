// CustomerSupport — the customer-support service's facade for scripts
// (Support.CustomerSupport), over the Java facade object that InitSdk's
// creation step makes (InitSdk::elvaObj): initialisation, the FAQ and
// conversation screens, the user's and server's identity, the language,
// the push token and the unread-message query, each one Java call on the
// facade.  Before InitSdk's creation step every operation throws
// std::logic_error; Java failures reach the caller.
//
// The facade's answers arrive by name on the SDK object (InitSdk's
// OnAIHelpInitialized and OnAIHelpMessageArrived), which hand them on to
// OnInitialized and OnMessageArrived here when a script has set them.  The
// two belong to the running scripts: a restart drops them, and each call is
// a guarded script callback.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "base/World.h"
#include "platform/java/Object.h"

namespace lua {
class Env;
}

namespace KSFramework {

class CustomerSupport {
public:
    using Options = std::map<std::string, std::string>;

    CustomerSupport() = delete;

    // The scripts' callbacks, in their script generation.
    struct ScriptState {
        static constexpr bool perGeneration = true;
        // Called once the service has initialised; with no arguments.
        std::function<void()> OnInitialized;
        // Called with the service's message text (a JSON object) for each new message.
        std::function<void(const std::string&)> OnMessageArrived;
    };
    static ScriptState& scriptState() { return base::World::current().get<ScriptState>(); }

    // Initialises the service again with these credentials (never logged);
    // its initialisation callback follows.
    static void Init(const std::string& appKey, const std::string& domain, const std::string& appId);

    static void ShowElva(const std::string& playerName, const std::string& playerUid, const std::string& serverId,
                         const std::string& showConversationFlag);
    static void ShowConversation(const std::string& playerUid, const std::string& serverId);
    // The FAQ screens take options such as "directConversation" = "1".
    static void ShowFAQs(const Options& options);
    static void ShowFAQSection(const std::string& sectionPublishId, const Options& options);
    static void ShowSingleFAQ(const std::string& faqId, const Options& options);

    static void SetName(const std::string& gameName);
    static void SetUserName(const std::string& userName);
    static void SetUserId(const std::string& playerUid);
    static void SetServerId(const std::string& serverId);
    static void SetSDKLanguage(const std::string& language);
    // The device's push token and its push platform's number.
    static void SetPushToken(const std::string& token, std::int32_t platform);
    // Asks for the player's unread messages; the answer arrives as a message.
    static void QueryUnreadMessages(const std::string& playerUid);

    // The facade's answers, handed on from the SDK object.
    static void initialized();
    static void messageArrived(const std::string& message);

    // InitSdk::elvaObj, or std::logic_error before InitSdk's creation step.
    static const java::Object& facade();

    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
