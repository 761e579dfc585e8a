// LocalNotification — the plugin's Java calls with their argument lists.
#include "notify/LocalNotification.h"

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "base/BuildSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/java/Class.h"

namespace KSFramework {
namespace {

// Turns notification requests into static Java calls whose arguments are matched by position. The
// overloads that take seconds or pick an id only convert and then delegate, so each of the two
// scheduling calls is spelled out in one place. Class names are looked up again for each call, so
// a change to fullClassName or actionClassName takes effect from the next one. Seconds are
// converted before Java is reached, so a refused duration schedules nothing.
std::int32_t flag(bool value) { return value ? 1 : 0; }

// The build setting is read only while the field is empty, so assigning the field overrides it at
// run time.
std::string className(const std::string& field, const char* setting) {
    return field.empty() ? BuildSettings::Get(setting) : field;
}

java::Class manager() {
    return java::Class(className(LocalNotification::state().fullClassName, "NotificationManagerClass"));
}

// The ids the seconds forms pick, a sequence of the client world's own.
struct Ids {
    std::mt19937 generator{std::random_device{}()};
};

std::int32_t randomId() {
    std::mt19937& generator = base::World::current().get<Ids>().generator;
    return std::uniform_int_distribution<std::int32_t>(0, std::numeric_limits<std::int32_t>::max())(generator);
}

// Whole seconds times 1000, refused when the product leaves [min, max].
std::int64_t wholeSecondsMs(double seconds, std::int64_t min, std::int64_t max, const char* what) {
    // The fraction is cut toward zero before multiplying: 2.9 s becomes 2000 ms and -2.9 s becomes
    // -2000 ms.
    const double ms = std::trunc(seconds) * 1000.0;
    // Written as a negated in-range test so that NaN, which fails both comparisons, is refused as
    // well. With the 32-bit limits, 2147483 s gives 2147483000 and passes, while 2147484 s gives
    // 2147484000, above 2147483647, and throws.
    if (!(ms >= static_cast<double>(min) && ms <= static_cast<double>(max)))
        throw std::out_of_range(std::string("LocalNotification: the ") + what + " of " + std::to_string(seconds) +
                                " s is out of range; use the millisecond form");
    // Only the range check above makes this cast valid: converting a double that does not fit the
    // integer type is undefined behaviour.
    return static_cast<std::int64_t>(ms);
}

// Limits for the delay given as an integer and for the repeat timeout, though both travel on as
// 64-bit values.
constexpr auto kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto kInt32Max = std::numeric_limits<std::int32_t>::max();
// Doubles hold every whole number of milliseconds below 2^53 exactly.
constexpr std::int64_t kExactMs = std::int64_t{1} << 53;

// The plugin's action object, or a Java null when there is no action.
java::Value actionObject(const LocalNotification::Action* action) {
    const std::string actionClass = className(LocalNotification::state().actionClassName, "NotificationActionClass");
    if (!action) return java::Value::null(java::JavaType::object(actionClass));
    const java::Object object = java::Class(actionClass).construct();
    object.call("setIdentifier", action->Identifier);
    object.call("setTitle", action->Title);
    object.call("setIcon", action->Icon);
    object.call("setForeground", action->Foreground);
    object.call("setGameObject", action->GameObject);
    object.call("setHandlerMethod", action->HandlerMethod);
    return object.value();
}

}  // namespace

LocalNotification::Action::Action(std::string identifier, std::string title, const engine::Component* handler)
    : Identifier(std::move(identifier)), Title(std::move(title)) {
    // A component without a scene object is treated like no handler, so the two names are set
    // together or not at all. The object's name is copied now; renaming the object later does not
    // change this action.
    if (handler && handler->sceneObject()) {
        GameObject = handler->sceneObject()->name();
        HandlerMethod = "OnAction";
    }
}

// Red 255, green 128 and blue 0 give 16711680 + 32768 + 0 = 16744448.
std::int32_t LocalNotification::ToInt(engine::Color32 color) { return color.r * 65536 + color.g * 256 + color.b; }

// Goes through Color32 so that both colour types end in the same encoding.
std::int32_t LocalNotification::ToInt(engine::Color color) { return ToInt(engine::Color32(color)); }

std::string LocalNotification::bundleIdentifier() { return engine::Engine::current().settings().applicationIdentifier; }

// The Java order differs from the parameter order here: an empty text follows the image, the sound
// name follows its flag, and the colour comes after both icons. The action is only read during
// this call, so the caller may keep it on the stack.
std::int32_t LocalNotification::SendNotification(std::int32_t id, std::int64_t delayMs, const std::string& title,
                                                 const std::string& message, const std::string& subMsg,
                                                 const std::string& img, engine::Color32 bgColor, bool sound,
                                                 bool vibrate, bool lights, const std::string& bigIcon,
                                                 const std::string& minIcon, const std::string& soundName,
                                                 const std::string& channel, const Action* action) {
    manager().callStatic("SetNotification", id, delayMs, title, message, subMsg, img, std::string(), flag(sound),
                         soundName, flag(vibrate), flag(lights), bigIcon, minIcon, ToInt(bgColor), bundleIdentifier(),
                         channel, actionObject(action));
    return id;
}

std::int32_t LocalNotification::SendNotification(std::int32_t delay, const std::string& title,
                                                 const std::string& message, const std::string& subMsg,
                                                 const std::string& img, engine::Color32 bgColor, bool sound,
                                                 bool vibrate, bool lights, const std::string& bigIcon,
                                                 const std::string& minIcon, const std::string& soundName,
                                                 const std::string& channel, const Action* action) {
    // Negative delays are not refused as such: -5 s becomes -5000 ms. Converting first means a
    // refused delay throws before an id is drawn.
    const std::int64_t delayMs = wholeSecondsMs(delay, kInt32Min, kInt32Max, "delay");
    return SendNotification(randomId(), delayMs, title, message, subMsg, img, bgColor, sound, vibrate, lights,
                            bigIcon, minIcon, soundName, channel, action);
}

std::int32_t LocalNotification::SendRepeatingNotification(std::int32_t id, std::int64_t delayMs,
                                                          std::int64_t timeoutMs, const std::string& title,
                                                          const std::string& message, const std::string& subMsg,
                                                          const std::string& img, engine::Color32 bgColor, bool sound,
                                                          bool vibrate, bool lights, const std::string& bigIcon,
                                                          const std::string& soundName, const std::string& channel,
                                                          const Action* action) {
    // Compared with SetNotification, the timeout is inserted between the empty text and the sound
    // flag, and the small icon is a fixed name, wrapped in std::string so that it is passed as the
    // same type as the other texts.
    manager().callStatic("SetRepeatingNotification", id, delayMs, title, message, subMsg, img, std::string(),
                         timeoutMs, flag(sound), soundName, flag(vibrate), flag(lights), bigIcon,
                         std::string("notify_icon_small"), ToInt(bgColor), bundleIdentifier(), channel,
                         actionObject(action));
    return id;
}

std::int32_t LocalNotification::SendRepeatingNotification(std::int32_t id, Duration delay, Duration timeout,
                                                          const std::string& title, const std::string& message,
                                                          const std::string& subMsg, const std::string& img,
                                                          engine::Color32 bgColor, bool sound, bool vibrate,
                                                          bool lights, const std::string& bigIcon,
                                                          const std::string& soundName, const std::string& channel,
                                                          const Action* action) {
    // The delay may leave the 32-bit range, the timeout may not: 30 days are 2592000000 ms, which
    // pass here but would throw as a timeout on the next line.
    const std::int64_t delayMs = wholeSecondsMs(delay.count(), -kExactMs, kExactMs, "delay");
    const std::int64_t timeoutMs = wholeSecondsMs(timeout.count(), kInt32Min, kInt32Max, "timeout");
    return SendRepeatingNotification(id, delayMs, timeoutMs, title, message, subMsg, img, bgColor, sound, vibrate,
                                     lights, bigIcon, soundName, channel, action);
}

std::int32_t LocalNotification::SendRepeatingNotification(Duration delay, Duration timeout, const std::string& title,
                                                          const std::string& message, const std::string& subMsg,
                                                          const std::string& img, engine::Color32 bgColor, bool sound,
                                                          bool vibrate, bool lights, const std::string& bigIcon,
                                                          const std::string& soundName, const std::string& channel,
                                                          const Action* action) {
    // Only the id is chosen here; the durations are converted and checked by the overload that
    // takes an id.
    return SendRepeatingNotification(randomId(), delay, timeout, title, message, subMsg, img, bgColor, sound, vibrate,
                                     lights, bigIcon, soundName, channel, action);
}

// Takes the id that was passed to a send method or returned by it.
void LocalNotification::CancelNotification(std::int32_t id) { manager().callStatic("CancelPendingNotification", id); }

void LocalNotification::ClearNotifications() { manager().callStatic("ClearShowingNotifications"); }

// The one call here whose Java result is used; the template argument fixes the type it is read as.
std::int32_t LocalNotification::GetImgId(const std::string& img) {
    return manager().callStatic<std::int32_t>("GetImgId", img);
}

void LocalNotification::CreateChannel(const std::string& identifier, const std::string& name,
                                      const std::string& description, engine::Color32 lightColor, bool enableLights,
                                      const std::string& soundName, Importance importance, bool vibrate,
                                      const std::vector<std::int64_t>& vibrationPattern) {
    // The importance travels as its number, High as 4, so the enumerator values are part of the
    // plugin's interface. The light colour and the vibration pattern are sent even when their
    // flags are 0.
    manager().callStatic("CreateChannel", identifier, name, description, static_cast<std::int32_t>(importance),
                         soundName, flag(enableLights), ToInt(lightColor), flag(vibrate), vibrationPattern,
                         bundleIdentifier());
}

void LocalNotification::OpenPanelCallback() { manager().callStatic("CallLuaFun"); }

}  // namespace KSFramework
