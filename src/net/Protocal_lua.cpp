// Protocal_lua — the callback names' script names.
#include "net/Protocal.h"

#include "platform/lua/Class.h"

namespace KSFramework {

void Protocal::RegisterGlue(lua::Env& env) {
    lua::Class<Protocal>(env, "KSFramework.Protocal")
        .staticField("Connect", &Protocal::Connect)
        .staticField("Exception", &Protocal::Exception)
        .staticField("Disconnect", &Protocal::Disconnect);
}

}  // namespace KSFramework
