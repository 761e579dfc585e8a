// EngineBundles — the script names of the engine's asset bundles
// (Engine.AssetBundle): LoadAsset(name), LoadAllAssets() and Unload(all),
// for the bundles ResMgr hands scripts.
#pragma once

namespace lua {
class Env;
}

namespace KSFramework {

void RegisterEngineBundlesGlue(lua::Env& env);

}  // namespace KSFramework
