// ScriptNames — the records, and the engine classes' names.
#include "platform/lua/ScriptNames.h"


#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/VideoClip.h"

namespace lua {
namespace {

std::vector<ScriptName> withEngineClasses() {
    std::vector<ScriptName> records;
    const auto add = [&records](const char* name, const std::type_info& type) { records.push_back({name, type}); };
    add("Engine.Object", typeid(engine::Object));
    add("Engine.SceneObject", typeid(engine::SceneObject));
    add("Engine.Component", typeid(engine::Component));
    add("Engine.Transform", typeid(engine::Transform));
    add("Engine.Camera", typeid(engine::Camera));
    add("Engine.Renderer", typeid(engine::Renderer));
    add("Engine.SpriteRenderer", typeid(engine::SpriteRenderer));
    add("Engine.ParticleSystem", typeid(engine::ParticleSystem));
    add("Engine.BoxCollider", typeid(engine::BoxCollider));
    add("Engine.SphereCollider", typeid(engine::SphereCollider));
    add("Engine.Material", typeid(engine::Material));
    add("Engine.Shader", typeid(engine::Shader));
    add("Engine.Asset", typeid(engine::Asset));
    add("Engine.AssetBundle", typeid(engine::AssetBundle));
    add("Engine.AssetBundleManifest", typeid(engine::AssetBundleManifest));
    add("Engine.TextAsset", typeid(engine::TextAsset));
    add("Engine.Texture2D", typeid(engine::Texture2D));
    add("Engine.Sprite", typeid(engine::Sprite));
    add("Engine.SpriteAtlas", typeid(engine::SpriteAtlas));
    add("Engine.AudioClip", typeid(engine::AudioClip));
    add("Engine.VideoClip", typeid(engine::VideoClip));
    add("Engine.UIPackageAsset", typeid(engine::UIPackageAsset));
    add("Engine.Vector2", typeid(engine::Vector2));
    add("Engine.Vector3", typeid(engine::Vector3));
    add("Engine.Quaternion", typeid(engine::Quaternion));
    add("Engine.Rect", typeid(engine::Rect));
    return records;
}

std::vector<ScriptName>& records() {
    static std::vector<ScriptName> all = withEngineClasses();
    return all;
}

}  // namespace

void ScriptNames::record(std::string_view name, const std::type_info& type) {
    auto& all = records();
    const std::type_index index(type);
    if (const ScriptName* known = find(name); known && known->type == index) return;
    // One record per name and per type.
    std::erase_if(all, [&](const ScriptName& record) { return record.name == name || record.type == index; });
    all.push_back({std::string(name), index});
}

const std::string* ScriptNames::nameOf(const std::type_info& type) {
    for (const ScriptName& record : records())
        if (record.type == type) return &record.name;
    return nullptr;
}

const ScriptName* ScriptNames::find(std::string_view name) {
    for (const ScriptName& record : records())
        if (record.name == name) return &record;
    return nullptr;
}

const std::vector<ScriptName>& ScriptNames::all() { return records(); }

}  // namespace lua
