// LeakChecker — Lua memory snapshots for finding leaked tables.
//
// snapshot() runs a full collection and records the heap and the live tables
// reachable from the globals ("_G") and the registry ("_R", where the host's
// handles live), following table keys and values, metatables, function
// upvalues and userdata metatables and user values.  newSince() keeps the
// tables of a later snapshot that an earlier one lacks.  report() says, for
// each table of a snapshot, the shortest path at which it is reachable now
// (within `maxLevel` steps from a root), e.g. "_G.Game.cache", and its size:
//
//   Lua leak report: 2 tables, Lua heap 312 KiB, paths searched to depth 3
//     _G.Game.cache: 12 entries
//     _G.Game.cache[1]: 3 entries
//
// with "(unreachable within depth N)" or "(collected)" in place of the path
// for tables not found.  Path steps: ".name" for identifier keys, ["text"],
// [1], [true] for other keys, [table] for keys that are objects, {key} for an
// object used as a key, {metatable}, {uservalue}, and {name} for a function's
// upvalue.
#pragma once

#include <lua.hpp>

#include <string>

#include "platform/lua/Env.h"
#include "platform/lua/MemorySnapshot.h"

namespace lua {

class LeakChecker {
public:
    explicit LeakChecker(Env& env) : env_(env) {}

    MemorySnapshot snapshot();
    // `later`'s tables that `earlier` does not have, with `later`'s memory.
    static MemorySnapshot newSince(const MemorySnapshot& earlier, const MemorySnapshot& later);
    std::string report(const MemorySnapshot& tables, int maxLevel);

private:
    Env& env_;
};

}  // namespace lua
