// EngineCollections — Engine.Int32List, a host list of 32-bit integers that
// scripts make (Engine.Int32List() or from a Lua sequence) and hand to host
// members, with the container members every host list has (l[i], #l,
// Count, Add, Remove, Contains, Clear, ipairs); and Engine.Enumerator
// (MoveNext, Current, Reset), also made over a Lua sequence.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineCollectionsGlue(lua::Env& env);

}  // namespace KSFramework
