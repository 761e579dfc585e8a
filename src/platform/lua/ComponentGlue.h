// ComponentGlue — the script class that every component shares,
// Engine.Component, with the stepped-routine members:
//
//   component:StartCoroutine(routine)  starts a routine the host handed out
//                                      (ResMgr.Instance:LoadPrefab(...)) on
//                                      the component and returns its handle;
//                                      a routine starts once
//   component:StopCoroutine(handle)    stops that routine; a finished one, or
//                                      one of another component, is left alone
//
// A component class inherits them by declaring the base in its glue:
// lua::Class<T>(env, name).base<engine::Component>().  The routine ends with
// its component, as every stepped routine does.
#pragma once

namespace lua {

class Env;

// Publishes Engine.Component; run before the component classes' glue.
void registerComponentGlue(Env& env);

}  // namespace lua
