// Util_scene — the scene-object members of Util: lookups by name and clearing.
#include "util/Util.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "util/ObjectUtil.h"

namespace KSFramework {

// Looks up scene objects by name and clears children. The lookups all end in this form of Child:
// Transform forms step to their scene object first, and Peer starts from the parent, so a null
// argument or a missing parent gives null.
engine::SceneObject* Util::Child(engine::SceneObject* go, const std::string& subnode) {
    return go ? go->find(subnode) : nullptr;
}

engine::SceneObject* Util::Child(engine::Transform* go, const std::string& subnode) {
    return Child(go ? &go->sceneObject() : nullptr, subnode);
}

engine::SceneObject* Util::Peer(engine::SceneObject* go, const std::string& subnode) {
    return Child(go ? go->parent() : nullptr, subnode);
}

engine::SceneObject* Util::Peer(engine::Transform* go, const std::string& subnode) {
    return Peer(go ? &go->sceneObject() : nullptr, subnode);
}

void Util::ClearChild(engine::Transform* go) {
    if (!go) return;
    const engine::SceneObject& object = go->sceneObject();
    // Counting down keeps the remaining indexes valid even if a child leaves the list at once.
    for (std::size_t i = object.childCount(); i-- > 0;) ObjectUtil::Destroy(object.child(i));
}

}  // namespace KSFramework
