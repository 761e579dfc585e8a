// NotificationPlugin — the simulated local-notification plugin: its manager
// class of static methods and its action class.
//
// Manager (S = String, A = the action class):
//   static void SetNotification(int id, long delayMs, S title, S message, S subMsg, S img, S unused,
//       int sound, S soundName, int vibrate, int lights, S bigIcon, S minIcon, int bgColor,
//       S appId, S channel, A action)
//   static void SetRepeatingNotification(int id, long delayMs, S title, S message, S subMsg, S img,
//       S unused, long timeoutMs, int sound, S soundName, int vibrate, int lights, S bigIcon,
//       S smallIcon, int bgColor, S appId, S channel, A action)
//   static void CreateChannel(S identifier, S name, S description, int importance, S soundName,
//       int enableLights, int lightColor, int vibrate, long[] vibrationPattern, S appId)
//   static void CancelPendingNotification(int id)
//   static void ClearShowingNotifications()
//   static int  GetImgId(S img)          0 unless programmed
//   static void CallLuaFun()
// Action: a no-argument constructor and setIdentifier(S), setTitle(S),
// setIcon(S), setForeground(boolean), setGameObject(S), setHandlerMethod(S).
//
// actOnNotification() is the user acting on a scheduled notification: the
// plugin calls the action's handler method on its scene object, by name,
// with the action's identifier.
#pragma once

#include <cstdint>
#include <string_view>

namespace java {

struct NotificationPluginNames {
    std::string_view managerClass;
    std::string_view actionClass;
};

// Defines (or redefines) both classes.
void defineNotificationPlugin(const NotificationPluginNames& names);

// Acts on the notification last scheduled under `id`; std::out_of_range when
// none was, or when its action names no receiver.
void actOnNotification(std::string_view managerClass, std::int32_t id);

}  // namespace java
