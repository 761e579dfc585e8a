// NotifyMgr — the scripts' local notifications: schedules and cancels them
// through LocalNotification and turns the plugin's callbacks into script
// events ("ClickNotify" when the user acts on a notification, "SetToken"
// for a push token); a failing event handler ends only itself.  The
// component sits on the boot scene's notification object (build setting
// NotifyObjectName); every notification's action carries that object's name
// back.  Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "base/World.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace lua {
class Env;
}

namespace KSFramework {

class NotifyMgr : public engine::Component {
public:
    // The notification manager's state in the client world.
    struct State {
        engine::Ref<NotifyMgr> Instance;
    };
    static State& state() { return base::World::current().get<State>(); }

    NotifyMgr();

    // One notification after `delay` ms on the "default" channel: no
    // picture, sound on, no vibration or lights, an action with identifier
    // `info` that reaches OnAction here.
    void SendNotify(std::int32_t id, std::int64_t delay, const std::string& title, const std::string& content,
                    const std::string& subMsg, engine::Color bgColor, const std::string& bigIcon,
                    const std::string& minIcon, const std::string& soundName, const std::string& info);
    void StopNotify(std::int32_t id);
    std::int32_t GetImgId(const std::string& img);
    void StartCall();

    // Plugin callbacks: fire "ClickNotify" with `info`, "SetToken" with the
    // token (which is not logged).
    void OnAction(const std::string& info);
    void SetToken(const std::string& token);

    static void RegisterGlue(lua::Env& env);

protected:
    void start() override;
};

}  // namespace KSFramework
