// KTool — scene-hierarchy helpers, particle and collider adjustments.
#include "script/KTool.h"

#include "base/Log.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Transform.h"

#include <deque>
#include <stdexcept>

namespace Base {
namespace {

using engine::SceneObject;
using engine::Transform;

// Searches, rearranges and adjusts trees of scene objects. Public methods pass the pointers they
// need through required(), which turns a null into an exception before anything is changed; only
// the parent given to SetChild may be null. Changes that cover a whole tree run through eachInTree
// with a small visitor, while name lookups share findDepthFirst and render queues have their own
// children-first walk. No state is kept between calls.
template <class T>
T& required(T* object, const char* function, const char* role) {
    // A null passed to SetLayer, for example, reads "SetLayer: the scene object is null".
    if (!object) throw std::invalid_argument(std::string(function) + ": the " + role + " is null");
    return *object;
}

// Calls visit(node) for `root` and every descendant, parents first.
template <class Visit>
void eachInTree(SceneObject& root, const Visit& visit) {
    visit(root);
    // childCount() is read again on each pass and children are reached by index, so a visitor must
    // not add, remove or reorder nodes during the walk.
    for (std::size_t i = 0; i < root.childCount(); ++i) eachInTree(*root.child(i), visit);
}

// The parent's own name is not tested. Each child is compared before its descendants, and a whole
// branch is searched before the next sibling: with children A (holding X) and X, a search for X
// returns the one under A, not the direct child.
SceneObject* findDepthFirst(const SceneObject& parent, const std::string& name) {
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        SceneObject* child = parent.child(i);
        if (child->name() == name) return child;
        if (SceneObject* found = findDepthFirst(*child, name)) return found;
    }
    return nullptr;
}

// Children's subtrees first, the node itself last.
void setRenderQueueChildrenFirst(SceneObject& node, int renderQueue) {
    for (std::size_t i = 0; i < node.childCount(); ++i) setRenderQueueChildrenFirst(*node.child(i), renderQueue);
    // Leaves only this node untouched; its children were handled above. A node with a renderer but
    // no particle system keeps its render queue.
    if (!node.getComponent<engine::ParticleSystem>()) return;
    // The queue is written to the shared material itself, so anything else that draws with the
    // same material changes too.
    if (auto* renderer = node.getComponent<engine::Renderer>())
        if (engine::Material* material = renderer->sharedMaterial.get()) material->renderQueue = renderQueue;
}

template <class Collider>
void moveCentreZ(SceneObject& node, float z) {
    for (Collider* collider : node.getComponents<Collider>()) {
        const engine::Vector3 centre = collider->center;
        collider->center = {centre.x, centre.y, z - node.transform().position().z - centre.z};
    }
}

}  // namespace

void KTool::SetLayer(SceneObject* go, int layer) {
    eachInTree(required(go, "SetLayer", "scene object"), [layer](SceneObject& node) { node.setLayer(layer); });
}

SceneObject* KTool::DFSFindObject(Transform* parent, const std::string& name) {
    return findDepthFirst(required(parent, "DFSFindObject", "parent").sceneObject(), name);
}

// Same search as DFSFindObject, but a miss is also logged as an error. The result can still be
// null, so callers must check it.
SceneObject* KTool::GetGameObject(const std::string& name, Transform* findTrans, [[maybe_unused]] bool isLog) {
    SceneObject* found = findDepthFirst(required(findTrans, "GetGameObject", "transform to search").sceneObject(), name);
    if (!found) KSFramework::Log::Error("Find GemeObject Error: {0}", name);
    return found;
}

// A null parent is passed on to setParent, which detaches the child. The transform is reset after
// the move because local values are relative to the new parent.
void KTool::SetChild(SceneObject* child, SceneObject* parent, bool selfRotation, bool selfScale) {
    SceneObject& moved = required(child, "SetChild", "child");
    moved.setParent(parent, true);
    ResetTransform(&moved.transform(), selfRotation, selfScale);
}

// Translates a null parent transform into a null scene object instead of refusing it, so both
// overloads accept the same arguments.
void KTool::SetChild(Transform* child, Transform* parent, bool selfRotation, bool selfScale) {
    SetChild(&required(child, "SetChild", "child").sceneObject(), parent ? &parent->sceneObject() : nullptr,
             selfRotation, selfScale);
}

// The position is always zeroed. A true flag means "keep what the object has" for rotation or
// scale; false resets it.
void KTool::ResetTransform(Transform* t, bool selfRotation, bool selfScale) {
    Transform& transform = required(t, "ResetTransform", "transform");
    transform.setLocalPosition(engine::Vector3::zero());
    if (!selfRotation) transform.setLocalEulerAngles(engine::Vector3::zero());
    if (!selfScale) transform.setLocalScale(engine::Vector3::one());
}

void KTool::ResetLocalTransform(Transform* t) {
    Transform& transform = required(t, "ResetLocalTransform", "transform");
    transform.setLocalPosition(engine::Vector3::zero());
    transform.setLocalRotation(engine::Quaternion::identity());
    transform.setLocalScale(engine::Vector3::one());
}

// Both ends are checked before the first write, so a null target leaves nothing half copied. Local
// values are copied, so the two objects coincide in the world only if their parents' transforms
// match.
void KTool::CopyTransformToTarget(Transform* source, Transform* target) {
    const Transform& from = required(source, "CopyTransformToTarget", "source");
    Transform& to = required(target, "CopyTransformToTarget", "target");
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
}

// Climbs from the node to its topmost ancestor, appending as it goes, so the node's own name comes
// first: a Button under Panel under Root gives "/Button/Panel/Root".
std::string KTool::GetRootPathName(Transform* t) {
    std::string path;
    for (const Transform* node = &required(t, "GetRootPathName", "transform"); node; node = node->parent())
        path += "/" + node->sceneObject().name();
    return path;
}

void KTool::DestroyGameObjectChildren(SceneObject* go) {
    SceneObject& parent = required(go, "DestroyGameObjectChildren", "scene object");
    if (!parent.engine())
        throw std::invalid_argument("DestroyGameObjectChildren: \"" + parent.name() +
                                    "\" is a template, not an object in a scene");
    // Destruction waits for the end of the frame; detaching lets the loop
    // reach the next child now.
    while (parent.childCount() > 0) {
        // Index 0 is right on every pass, because detaching a child removes it from the list.
        // Without the detachment the count would not drop and the loop would never end.
        SceneObject* first = parent.child(0);
        first->setParent(nullptr);
        parent.engine()->destroy(first);
    }
}

// Goes level by level with a queue instead of recursion, so a deep tree does not deepen the call
// stack. The object itself is marked as well.
void KTool::SetStaticRecursively(SceneObject* go) {
    std::deque<SceneObject*> waiting{&required(go, "SetStaticRecursively", "scene object")};
    while (!waiting.empty()) {
        SceneObject* node = waiting.front();
        waiting.pop_front();
        node->setStatic(true);
        for (std::size_t i = 0; i < node->childCount(); ++i) waiting.push_back(node->child(i));
    }
}

// The factors multiply the current values, so calls add up: scaling by 2 twice gives 4 times the
// original start size.
void KTool::ScaleParticleSystem(SceneObject* go, float scale) {
    SceneObject& root = required(go, "ScaleParticleSystem", "scene object");
    bool any = false;
    eachInTree(root, [scale, &any](SceneObject& node) {
        for (engine::ParticleSystem* system : node.getComponents<engine::ParticleSystem>()) {
            system->startSize *= scale;
            system->startSpeed *= scale;
            system->startRotation *= scale;
            node.transform().setLocalScale(node.transform().localScale() * scale);
            any = true;
        }
    });
    // Reached when no node in the tree has a particle system. Here the scale is assigned, not
    // multiplied, and z becomes 1 whatever it was before.
    if (!any) root.transform().setLocalScale({scale, scale, 1.0f});
}

void KTool::SetParticleSystemRenderQueue(Transform* parent, int renderQueue) {
    setRenderQueueChildrenFirst(required(parent, "SetParticleSystemRenderQueue", "parent").sceneObject(),
                                renderQueue);
}

void KTool::AdjustCollidersCenterZ(SceneObject* go, float z) {
    eachInTree(required(go, "AdjustCollidersCenterZ", "scene object"), [z](SceneObject& node) {
        // Ends the visit to this node only; eachInTree still goes on to its children.
        if (!node.activeInHierarchy()) return;
        moveCentreZ<engine::BoxCollider>(node, z);
        moveCentreZ<engine::SphereCollider>(node, z);
    });
}

}  // namespace Base
