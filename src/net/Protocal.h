// Protocal — the names of the Lua-side connection callbacks of the module
// "Net/Network".  The host looks up Connect and Disconnect; it never calls a
// function named Exception, which scripts may still read.
#pragma once

#include <string>

namespace lua {
class Env;
}

namespace KSFramework {

class Protocal {
public:
    Protocal() = delete;

    static inline const std::string Connect = "OnConnect";
    static inline const std::string Exception = "OnException";
    static inline const std::string Disconnect = "OnDisconnect";

    // Publishes the class as KSFramework.Protocal (read-only fields).
    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
