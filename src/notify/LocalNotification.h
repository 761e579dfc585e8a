// LocalNotification — the static bridge to the local-notification plugin's
// Java manager class (build setting NotificationManagerClass): schedules,
// cancels and clears notifications, creates channels, resolves icon ids.
// Each operation makes a handle to the manager class and one static call on
// it with the plugin's exact Java argument list (bools as the ints 1 and 0,
// colours as ToInt, the action as an object of the plugin's action class,
// build setting NotificationActionClass).  Java failures reach the caller.
// Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/World.h"
#include "platform/engine/Color.h"

namespace engine {
class Component;
}

namespace KSFramework {

class LocalNotification {
public:
    // A channel's importance.
    enum class Importance : std::int32_t { None = 0, Min = 1, Low = 2, Default = 3, High = 4, Max = 5 };

    // An action attached to a notification: the plugin calls HandlerMethod
    // with Identifier on the scene object named GameObject.
    class Action {
    public:
        // With a handler, GameObject is its scene object's name and
        // HandlerMethod "OnAction"; without one both stay null.
        Action(std::string identifier, std::string title, const engine::Component* handler);

        std::optional<std::string> Identifier;
        std::optional<std::string> Title;
        std::optional<std::string> Icon;
        bool Foreground = true;
        std::optional<std::string> GameObject;
        std::optional<std::string> HandlerMethod;
    };

    using Duration = std::chrono::duration<double>;

    LocalNotification() = delete;

    // The bridge's settings in the client world.
    struct State {
        // The plugin's manager and action classes; empty (the initial
        // value) stands for the build settings NotificationManagerClass and
        // NotificationActionClass.
        std::string fullClassName;
        std::string actionClassName;
    };
    static State& state() { return base::World::current().get<State>(); }

    // Red x 65536 + green x 256 + blue; alpha is not encoded.
    static std::int32_t ToInt(engine::Color32 color);
    static std::int32_t ToInt(engine::Color color);

    // "SetNotification"; returns `id`.
    static std::int32_t SendNotification(std::int32_t id, std::int64_t delayMs, const std::string& title,
                                         const std::string& message, const std::string& subMsg, const std::string& img,
                                         engine::Color32 bgColor, bool sound, bool vibrate, bool lights,
                                         const std::string& bigIcon, const std::string& minIcon,
                                         const std::string& soundName, const std::string& channel,
                                         const Action* action);
    // The same with a random non-negative id and `delay` seconds; returns the
    // id.  A delay whose milliseconds leave the 32-bit range (about 24.8
    // days) throws std::out_of_range: use the millisecond form.
    static std::int32_t SendNotification(std::int32_t delay, const std::string& title, const std::string& message,
                                         const std::string& subMsg, const std::string& img, engine::Color32 bgColor,
                                         bool sound, bool vibrate, bool lights, const std::string& bigIcon,
                                         const std::string& minIcon, const std::string& soundName,
                                         const std::string& channel, const Action* action);

    // "SetRepeatingNotification" (the small icon is always
    // "notify_icon_small"); returns `id`.
    static std::int32_t SendRepeatingNotification(std::int32_t id, std::int64_t delayMs, std::int64_t timeoutMs,
                                                  const std::string& title, const std::string& message,
                                                  const std::string& subMsg, const std::string& img,
                                                  engine::Color32 bgColor, bool sound, bool vibrate, bool lights,
                                                  const std::string& bigIcon, const std::string& soundName,
                                                  const std::string& channel, const Action* action);
    // Durations in whole seconds times 1000; a timeout whose milliseconds
    // leave the 32-bit range throws std::out_of_range.
    static std::int32_t SendRepeatingNotification(std::int32_t id, Duration delay, Duration timeout,
                                                  const std::string& title, const std::string& message,
                                                  const std::string& subMsg, const std::string& img,
                                                  engine::Color32 bgColor, bool sound, bool vibrate, bool lights,
                                                  const std::string& bigIcon, const std::string& soundName,
                                                  const std::string& channel, const Action* action);
    // The same with a random non-negative id; returns the id.
    static std::int32_t SendRepeatingNotification(Duration delay, Duration timeout, const std::string& title,
                                                  const std::string& message, const std::string& subMsg,
                                                  const std::string& img, engine::Color32 bgColor, bool sound,
                                                  bool vibrate, bool lights, const std::string& bigIcon,
                                                  const std::string& soundName, const std::string& channel,
                                                  const Action* action);

    static void CancelNotification(std::int32_t id);
    static void ClearNotifications();
    static std::int32_t GetImgId(const std::string& img);
    static void CreateChannel(const std::string& identifier, const std::string& name, const std::string& description,
                              engine::Color32 lightColor, bool enableLights, const std::string& soundName,
                              Importance importance, bool vibrate, const std::vector<std::int64_t>& vibrationPattern);
    // "CallLuaFun".
    static void OpenPanelCallback();
    // The application's identifier, from the engine.
    static std::string bundleIdentifier();
};

}  // namespace KSFramework
