// SupportService — the simulated customer-support SDK: the Java facade class
// the host constructs, with java.util.HashMap for the options its FAQ
// screens take.
//
//   SupportService()
//   void registerInitializationCallback(String objectName)
//   void registerMessageArrivedCallback(String objectName)
//   void init(String appKey, String domain, String appId)   credentials: masked when printed
//   void setName(String) setUserName(String) setUserId(String) setServerId(String)
//   void setSDKLanguage(String)
//   void showElva(String playerName, String playerUid, String serverId, String showConversationFlag)
//   void showConversation(String playerUid, String serverId)
//   void showFAQSection(String sectionPublishId, HashMap options)
//   void showFAQs(HashMap options)
//   void showSingleFAQ(String faqId, HashMap options)
//   void setUnreadMessageFetchUid(String playerUid)
//   void setPushTokenAndPlatform(String token, int platform)
//
// Its callbacks reach the host by name: init() delivers "OnAIHelpInitialized"
// with "1" to the object registered for it; a new support message is
// "OnAIHelpMessageArrived" to the other receiver, which a scripted Java side
// (JavaScenario) delivers.
#pragma once

#include <string>
#include <string_view>

namespace java {

inline constexpr const char* kHashMapClass = "java.util.HashMap";

// Defines (or redefines) the facade class `className` and java.util.HashMap
// (String keys and values: String put(String, String), String get(String)).
void defineSupportService(std::string_view className);

}  // namespace java
