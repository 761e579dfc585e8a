// EngineBundles_lua — Engine.AssetBundle.
#include "resources/EngineBundles.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/lua/Class.h"
#include "platform/lua/ScriptNames.h"

namespace KSFramework {
namespace {

using Assets = std::vector<std::shared_ptr<engine::Object>>;

// Every asset that decodes, in table order, each as its own class.
std::shared_ptr<Assets> loadAllAssets(engine::AssetBundle& bundle) {
    // The list exists before the loop, so a bundle without assets gives an empty list, not null.
    auto assets = std::make_shared<Assets>();
    // Names whose loadAsset gives null are skipped, so positions need not match getAllAssetNames:
    // for a, b, c with b failing, the list is a, c.
    for (const std::string& name : bundle.getAllAssetNames())
        if (auto asset = bundle.loadAsset(name)) assets->push_back(std::move(asset));
    return assets;
}

}  // namespace

void RegisterEngineBundlesGlue(lua::Env& env) {
    // Named for look-ups by name; scripts reach none of its members.
    lua::ScriptNames::record("Engine.AssetBundleManifest", typeid(engine::AssetBundleManifest));
    lua::Class<engine::AssetBundle>(env, "Engine.AssetBundle")
        .method("LoadAsset",
                [](engine::AssetBundle& bundle, const std::string& name) { return bundle.loadAsset(name); })
        .method("LoadAllAssets", &loadAllAssets)
        .method("Unload", &engine::AssetBundle::unload);
}

}  // namespace KSFramework
