// NotifyMgr — scheduling and the plugin's callbacks.
#include "notify/NotifyMgr.h"

#include "base/Console.h"
#include "notify/LocalNotification.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/lua/Value.h"
#include "script/XLuaEvent.h"

namespace KSFramework {

// Passes script requests on to LocalNotification and brings the plugin's callbacks back as script
// events. The constructor registers both callbacks by name; "OnAction" has to equal the handler
// method that LocalNotification::Action fills in, or a click would not arrive here. The info text
// makes the round trip: it leaves as the action's identifier, returns as OnAction's argument and
// goes out with ClickNotify.
NotifyMgr::NotifyMgr() {
    answer("OnAction", &NotifyMgr::OnAction);
    answer("SetToken", &NotifyMgr::SetToken);
}

void NotifyMgr::start() { state().Instance = this; }

void NotifyMgr::SendNotify(std::int32_t id, std::int64_t delay, const std::string& title, const std::string& content,
                           const std::string& subMsg, engine::Color bgColor, const std::string& bigIcon,
                           const std::string& minIcon, const std::string& soundName, const std::string& info) {
    // Passing this component supplies the scene object name that the callback is addressed to. A
    // local is enough, because SendNotification copies the fields into a Java object before it
    // returns.
    const LocalNotification::Action action(info, "", this);
    base::Console::log("==============================SendNotify  delay " + std::to_string(delay) + "  info " +
                         info);
    const engine::Color32 color(bgColor);
    LocalNotification::SendNotification(id, delay, title, content, subMsg, "", color, true, false, false, bigIcon,
                                        minIcon, soundName, "default", &action);
}

void NotifyMgr::StopNotify(std::int32_t id) {
    base::Console::log("==============================StopNotify");
    LocalNotification::CancelNotification(id);
}

std::int32_t NotifyMgr::GetImgId(const std::string& img) {
    const std::int32_t id = LocalNotification::GetImgId(img);
    base::Console::log("==============================GetImgId " + img + "  " + std::to_string(id));
    return id;
}

void NotifyMgr::StartCall() {
    base::Console::log("==============================StartCall");
    LocalNotification::OpenPanelCallback();
}

void NotifyMgr::OnAction(const std::string& info) {
    base::Console::log("==============================OnAction  " + info);
    lua::callGuarded("The notification event ClickNotify",
                     [&] { XLuaEvent::CallEvent("ClickNotify", {lua::Value(info)}); });
}

void NotifyMgr::SetToken(const std::string& token) {
    base::Console::log("==============================SetToken  ");
    lua::callGuarded("The notification event SetToken", [&] { XLuaEvent::CallEvent("SetToken", {lua::Value(token)}); });
}

}  // namespace KSFramework
