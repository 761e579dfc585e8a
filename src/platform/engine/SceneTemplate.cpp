// SceneTemplate — writing and reading the node list.
#include "platform/engine/SceneTemplate.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/ComponentCodecs.h"
#include "platform/engine/ComponentWriter.h"
#include "platform/engine/FormatError.h"

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// Turns a tree of scene nodes into one flat byte payload and rebuilds the tree from it. Nodes are
// written depth first, each parent ahead of its children, so a record can name its parent by the
// index of an earlier record and decoding needs a single pass. The payload holds no field tags:
// the write order here and the read order in decode, readNode and readComponents must change
// together. Component settings are delegated to codecs, looked up by component when writing and by
// type name when reading.
constexpr std::uint8_t ActiveFlag = 1;
constexpr std::uint8_t StaticFlag = 2;

void writeNode(const SceneObject& node, std::int32_t parent, LittleEndianWriter& out,
               std::vector<AssetReference>& references, std::int32_t& count) {
    // The shared counter numbers nodes across the whole recursion. For a root with children A and
    // C, where A has a child B, the records are root 0 (parent -1), A 1 (parent 0), B 2 (parent
    // 1), C 3 (parent 0).
    const std::int32_t self = count++;
    out.i32(parent);
    out.string(node.name());
    // Stores the node's own active flag, not the one combined with its ancestors, so a child under
    // an inactive parent keeps its setting. Active and static together give 3.
    out.u8(static_cast<std::uint8_t>((node.activeSelf() ? ActiveFlag : 0) | (node.isStatic() ? StaticFlag : 0)));
    out.i32(node.layer());
    const Transform& transform = node.transform();
    const Vector3 position = transform.localPosition();
    const Quaternion rotation = transform.localRotation();
    const Vector3 scale = transform.localScale();
    for (float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, scale.x,
                        scale.y, scale.z})
        out.f32(value);
    const auto components = node.components();
    out.u32(static_cast<std::uint32_t>(components.size()));
    for (const Component* component : components) {
        const auto* codec = ComponentCodecs::find(*component);
        if (!codec)
            throw std::invalid_argument("the component " + component->typeName() + " on \"" + node.name() +
                                        "\" has no serialisation hooks (see ComponentCodecs)");
        // A fresh writer per component keeps its settings in a block of their own, which the
        // reading side can hand to the codec separately from the rest of the payload.
        ComponentWriter settings;
        codec->write(*component, settings);
        out.string(codec->typeName);
        out.sizedBytes(settings.data());
        references.insert(references.end(), settings.references().begin(), settings.references().end());
    }
    for (const SceneObject* child : node.children()) writeNode(*child, self, out, references, count);
}

// Stops NaN and infinities before they reach a transform; `field` names the culprit in the error.
float finite(LittleEndianReader& in, const char* field) {
    const float value = in.f32(field);
    if (!std::isfinite(value)) throw FormatError(std::string(field) + " is not a finite number");
    return value;
}

void readComponents(SceneObject& node, LittleEndianReader& in, const AssetLookup& lookup,
                    std::vector<std::shared_ptr<Object>>& uses) {
    const std::uint32_t count = in.u32("component count");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string typeName = in.string("component type");
        const auto settings = in.sizedBytes("component settings");
        const auto* codec = ComponentCodecs::find(typeName);
        if (!codec)
            throw FormatError("the node \"" + node.name() + "\" has a component of type \"" + typeName +
                              "\", which has no serialisation hooks here");
        // The node belongs to a template, so the component is attached without being woken, and
        // its settings are filled in afterwards.
        Component* component = node.addComponent(typeName);
        ComponentReader reader(settings, lookup);
        codec->read(*component, reader);
        reader.expectEnd("the " + typeName + " settings");
        // Gathers the objects the settings refer to, so that the finished template can share
        // ownership of them.
        auto used = reader.takeUses();
        uses.insert(uses.end(), std::make_move_iterator(used.begin()), std::make_move_iterator(used.end()));
    }
}

// Continues a record whose parent index and name decode has already consumed.
void readNode(SceneObject& node, LittleEndianReader& in, const AssetLookup& lookup,
              std::vector<std::shared_ptr<Object>>& uses) {
    const std::uint8_t flags = in.u8("node flags");
    if (flags & ~(ActiveFlag | StaticFlag)) throw FormatError("unknown node flags " + std::to_string(flags));
    node.setLayer(in.i32("layer"));
    node.setStatic(flags & StaticFlag);
    // The braces matter: they guarantee left-to-right evaluation, so the reads follow the stored
    // x, y, z order. Function-call parentheses would not.
    const Vector3 position{finite(in, "position x"), finite(in, "position y"), finite(in, "position z")};
    const Quaternion rotation{finite(in, "rotation x"), finite(in, "rotation y"), finite(in, "rotation z"),
                              finite(in, "rotation w")};
    const Vector3 scale{finite(in, "scale x"), finite(in, "scale y"), finite(in, "scale z")};
    // The writer stores unit rotations; a far-off length is damage, not rounding.
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // An all-zero rotation (length 0) fails, as does 1, 1, 1, 1 (length 2). Finite values whose
    // squares overflow give an infinite length and fail too.
    if (!(length > 0.5f && length < 1.5f))
        throw FormatError("the node \"" + node.name() + "\" has no valid rotation");
    node.transform().setLocalPosition(position);
    node.transform().setLocalRotation(rotation);
    node.transform().setLocalScale(scale);
    node.setActive(flags & ActiveFlag);
    readComponents(node, in, lookup, uses);
}

}  // namespace

SceneTemplate::SceneTemplate(std::string name, std::shared_ptr<SceneObject> root,
                             std::vector<std::shared_ptr<Object>> uses)
    : Asset(std::move(name)), root_(std::move(root)), uses_(std::move(uses)) {
    // The parameter `name` has been moved from by now, hence this->name().
    if (!root_) throw std::invalid_argument("the template \"" + this->name() + "\" needs a root");
}

SceneTemplate::Encoded SceneTemplate::encode(const SceneObject& root) {
    // Nodes go to a separate buffer because their count precedes them in the payload but is known
    // only after the walk.
    LittleEndianWriter nodes;
    Encoded encoded;
    std::int32_t count = 0;
    writeNode(root, -1, nodes, encoded.references, count);
    LittleEndianWriter out;
    out.u32(static_cast<std::uint32_t>(count));
    out.bytes(nodes.data());
    encoded.payload = out.take();
    return encoded;
}

std::shared_ptr<SceneTemplate> SceneTemplate::decode(std::string name, std::span<const std::uint8_t> payload,
                                                     const AssetLookup& lookup) {
    LittleEndianReader in(payload);
    const std::uint32_t count = in.u32("node count");
    if (count == 0) throw FormatError("the template has no nodes");
    std::shared_ptr<SceneObject> root;
    // Record index to node, without ownership; the tree under `root` keeps the nodes alive, and an
    // exception midway releases it.
    std::vector<SceneObject*> nodes;
    std::vector<std::shared_ptr<Object>> uses;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t parent = in.i32("parent index");
        std::string nodeName = in.string("node name");
        SceneObject* node = nullptr;
        if (i == 0) {
            if (parent != -1) throw FormatError("the first node of a template must be its root");
            root = SceneObject::createTemplate(std::move(nodeName));
            node = root.get();
        } else {
            // Node #2 may name 0 or 1 only. This keeps the lookup below in bounds and rules out
            // cycles; the negative test must come before the cast.
            if (parent < 0 || static_cast<std::uint32_t>(parent) >= i)
                throw FormatError("node #" + std::to_string(i) + " names the parent #" + std::to_string(parent) +
                                  ", which is not an earlier node");
            // Children are appended, so record order restores sibling order.
            node = nodes[static_cast<std::size_t>(parent)]->createChild(std::move(nodeName));
        }
        nodes.push_back(node);
        readNode(*node, in, lookup, uses);
    }
    in.expectEnd("the template");
    return std::make_shared<SceneTemplate>(std::move(name), std::move(root), std::move(uses));
}

void SceneTemplate::destroyParts() {
    // The template lets go of its nodes before the objects their components use.
    root_.reset();
    uses_.clear();
}

}  // namespace engine
