// CollectorPause — stopping and restarting the collector.
#include "platform/lua/CollectorPause.h"

namespace lua {

CollectorPause::CollectorPause(Env& env) : env_(env), wasRunning_(lua_gc(env.state(), LUA_GCISRUNNING, 0) != 0) {
    if (wasRunning_) lua_gc(env.state(), LUA_GCSTOP, 0);
}

CollectorPause::~CollectorPause() {
    // An environment disposed within the scope has no collector left to restart.
    if (wasRunning_ && !env_.disposed()) lua_gc(env_.state(), LUA_GCRESTART, 0);
}

}  // namespace lua
