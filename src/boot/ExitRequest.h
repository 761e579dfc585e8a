// ExitRequest — how a script ends the run: `os.exit([code [, close]])`.
//
// Stock Lua's os.exit ends the process on the spot: the host's end-of-run
// outputs would be lost, and with `close` the Lua state would be closed
// under the host that still holds it.  Here it asks the client to end
// instead: the frame that called it finishes, then the client ends in its
// one order (ClientWorld) and the program exits with `code` (true or
// absent is 0, false is 1, a number is itself).  The call returns to the
// script; `close` changes nothing, since the state is always closed.
#pragma once

#include <optional>

namespace lua {
class Env;
}

namespace KSFramework {

class ExitRequest {
public:
    // The status a script asked to exit with, if it asked.
    static std::optional<int> Requested();
    // Records `code` and asks the running engine to quit after this frame.
    static void Request(int code);

    // Replaces os.exit in the environment.
    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
