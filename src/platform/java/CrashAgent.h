// CrashAgent — the simulated crash-report agent: a Java class of static
// methods.
//
//   static void setDebugMode(boolean on)
//   static void setDefaults(String channel, String version, String user, long delayMs)
//   static void init(String appId)            the credential is masked when printed
//   static void setUserId(String userId)
//   static void enableExceptionHandler()
//   static boolean isInitialized()            true once init ran (programmable)
#pragma once

#include <string_view>

namespace java {

// Defines (or redefines) the agent class `className`, not yet initialised.
void defineCrashAgent(std::string_view className);

}  // namespace java
