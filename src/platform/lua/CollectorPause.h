// CollectorPause — holds an environment's garbage collector still for a
// scope, and lets it run again afterwards if it was running before.
//
// For the registration of a new environment's glue: it makes thousands of
// tables, strings and functions that all stay, and collection steps in
// between would only walk them again and again.  Nothing a script can see
// changes, as no script has run yet.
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
