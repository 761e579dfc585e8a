// EngineAssets_lua — asset kinds and Engine.Resources.
#include "resources/EngineAssets.h"

#include <cstdint>
#include <memory>
#include <string>

#include "base/Bytes.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/VideoClip.h"
#include "platform/lua/Class.h"
#include "platform/lua/ScriptNames.h"

namespace KSFramework {
namespace {

// The script class's own type: it has statics only.
struct Resources {};

// The asset of that name from the first loaded bundle that has it.
std::shared_ptr<engine::Object> load(const std::string& name) {
    // Bundles are tried in the order loadedBundles gives them, and the first whose contains
    // answers true decides. Its loadAsset result is returned as it is, even when null, so a later
    // bundle holding the same name is not tried.
    for (engine::AssetBundle* bundle : engine::BundleRegistry::loadedBundles())
        if (bundle->contains(name)) return bundle->loadAsset(name);
    // Reached when no loaded bundle has the name, including when none is loaded; the caller gets
    // null rather than an exception.
    return nullptr;
}

void registerAssets(lua::Env& env) {
    lua::Class<engine::Asset>(env, "Engine.Asset").base<engine::Object>();
    lua::Class<engine::TextAsset>(env, "Engine.TextAsset")
        .base<engine::Asset>()
        .property("text", [](const engine::TextAsset& asset) { return std::string(asset.text()); })
        .property("bytes", [](const engine::TextAsset& asset) {
            return base::Bytes(asset.bytes().begin(), asset.bytes().end());
        });
    lua::Class<engine::Texture2D>(env, "Engine.Texture2D")
        .base<engine::Asset>()
        .property("width", &engine::Texture2D::width)
        .property("height", &engine::Texture2D::height);
    lua::Class<engine::Sprite>(env, "Engine.Sprite")
        .base<engine::Asset>()
        .property("rect", &engine::Sprite::rect)
        .property("texture", &engine::Sprite::texture)
        .field("pivot", &engine::Sprite::pivot);
    // Scripts hold atlases (ResMgr's LoadSpriteAtlasSync) and reach their sprites through ResMgr.
    lua::Class<engine::SpriteAtlas>(env, "Engine.SpriteAtlas").base<engine::Asset>();
    lua::Class<engine::VideoClip>(env, "Engine.VideoClip")
        .base<engine::Asset>()
        .property("length", &engine::VideoClip::length)
        .property("frameCount", [](const engine::VideoClip& clip) { return static_cast<std::int64_t>(clip.frameCount()); });
    lua::Class<engine::SceneTemplate>(env, "Engine.SceneTemplate")
        .base<engine::Asset>()
        .property("root", &engine::SceneTemplate::root);
}

}  // namespace

void RegisterEngineAssetsGlue(lua::Env& env) {
    // Named for look-ups by name; scripts reach none of its members.
    lua::ScriptNames::record("Engine.UIPackageAsset", typeid(engine::UIPackageAsset));
    registerAssets(env);
    lua::Class<Resources>(env, "Engine.Resources")
        .staticMethod("Load", &load)
        .staticMethod("UnloadUnusedAssets",
                      [] { return static_cast<std::int64_t>(engine::BundleRegistry::unloadUnusedAssets()); });
}

}  // namespace KSFramework
