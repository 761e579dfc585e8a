// CollectorPause — holds an environment's garbage collector still for a
// scope, and lets it run again afterwards if it was running before.
//
// For work that must not see objects freed under it (the leak checker's
// walk holds raw pointers), and for the registration of a new environment's
// glue: that makes thousands of tables, strings and functions that all stay,
// and collection steps in between would only walk them again and again.
#pragma once

#include "platform/lua/Env.h"

namespace lua {

class CollectorPause {
public:
    explicit CollectorPause(Env& env);
    ~CollectorPause();
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    Env& env_;
    bool wasRunning_;
};

}  // namespace lua
