// ScriptNames — the records, and the engine classes' names.
#include "platform/lua/ScriptNames.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "base/World.h"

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

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// The records of a client world in order, with an index by name and one by
// type: every class record of every environment asks for its type's name,
// and every registration records its name, so neither walks the list.
class Records {
public:
    Records() : all_(withEngineClasses()) { reindex(); }

    const std::vector<ScriptName>& all() const noexcept { return all_; }

    const ScriptName* named(std::string_view name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : &all_[found->second];
    }
    const ScriptName* ofType(std::type_index type) const {
        const auto found = byType_.find(type);
        return found == byType_.end() ? nullptr : &all_[found->second];
    }

    // One record per name and per type: a record of either replaces the earlier one.
    void add(std::string_view name, std::type_index type) {
        const bool replaces = named(name) || ofType(type);
        if (replaces)
            std::erase_if(all_, [&](const ScriptName& record) { return record.name == name || record.type == type; });
        all_.push_back({std::string(name), type});
        if (replaces) {
            reindex();
        } else {
            byName_.emplace(all_.back().name, all_.size() - 1);
            byType_.emplace(type, all_.size() - 1);
        }
    }

private:
    void reindex() {
        byName_.clear();
        byType_.clear();
        for (std::size_t i = 0; i < all_.size(); ++i) {
            byName_.emplace(all_[i].name, i);
            byType_.emplace(all_[i].type, i);
        }
    }

    std::vector<ScriptName> all_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, std::size_t> byType_;
};

Records& records() { return base::World::current().get<Records>(); }

}  // namespace

void ScriptNames::record(std::string_view name, const std::type_info& type) {
    const std::type_index index(type);
    if (const ScriptName* known = find(name); known && known->type == index) return;
    records().add(name, index);
}

const std::string* ScriptNames::nameOf(const std::type_info& type) {
    const ScriptName* record = records().ofType(std::type_index(type));
    return record ? &record->name : nullptr;
}

const ScriptName* ScriptNames::find(std::string_view name) { return records().named(name); }

const std::vector<ScriptName>& ScriptNames::all() { return records().all(); }

}  // namespace lua
