// ComponentGlue — the script class Engine.Component, which every component
// class that scripts hold derives from (the binding layer links each
// component class to it): its gameObject and transform, and StartCoroutine
// and StopCoroutine, so that scripts
// run the routines the host hands them (ResMgr.LoadPrefab, DownloadImage,
// UploadHead, NetworkManager.doPostHeadBit, ...) on any component.  The
// routines themselves cross as Engine.Routine, started ones as
// Engine.RoutineHandle.  It also lets scripts add the engine components
// that only scripts make (audio sources, video players) by name.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterComponentGlue(lua::Env& env);

}  // namespace KSFramework
