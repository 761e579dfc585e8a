// NotifyMgr_lua — the notification manager's script names.
#include "notify/NotifyMgr.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void NotifyMgr::RegisterGlue(lua::Env& env) {
    lua::Class<NotifyMgr>(env, "KSFramework.NotifyMgr")
        .method("OnAction", &NotifyMgr::OnAction)
        .method("SetToken", &NotifyMgr::SetToken)
        .method("StartCall", &NotifyMgr::StartCall)
        .method("SendNotify", &NotifyMgr::SendNotify)
        .method("StopNotify", &NotifyMgr::StopNotify)
        .method("GetImgId", &NotifyMgr::GetImgId)
        .staticField("Instance", &NotifyMgr::State::Instance);
}

}  // namespace KSFramework
