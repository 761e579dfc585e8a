// SceneTemplate — a scene-object template from a bundle: a hierarchy of
// named objects with their transforms, active flags, layers, static flags
// and components, from which the engine instantiates scene objects.
//
// The asset owns the template's root and the assets its components refer to
// (materials, sprite atlases), so they live as long as the template does.
// When the bundle is unloaded with its objects the template lets its root
// go, and every Ref to a node of it reads null.
//
// Payload (little-endian; strings are u32 length + UTF-8): u32 node count,
// then the nodes depth first, parents before children.  Per node: i32
// parent index (-1 for the first node, the root; earlier nodes otherwise),
// name, u8 flags (1 active, 2 static), i32 layer, local position (3 f32),
// local rotation (x, y, z, w f32), local scale (3 f32), u32 component count,
// and per component its ComponentTypes name and u32 length + the bytes its
// serialisation hook wrote.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/AssetReference.h"
#include "platform/engine/ComponentReader.h"
#include "platform/engine/SceneObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SceneTemplate : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::SceneTemplate;

    struct Encoded {
        base::Bytes payload;
        std::vector<AssetReference> references;  // what its components refer to
    };

    SceneTemplate(std::string name, std::shared_ptr<SceneObject> root, std::vector<std::shared_ptr<Object>> uses);

    // The hierarchy under `root` (root included).  Throws
    // std::invalid_argument for a component whose class has no
    // serialisation hooks (ComponentCodecs).
    static Encoded encode(const SceneObject& root);
    // Throws FormatError for a payload encode() did not make, for a
    // component type without hooks, and for a reference the bundle cannot
    // resolve.
    static std::shared_ptr<SceneTemplate> decode(std::string name, std::span<const std::uint8_t> payload,
                                                 const AssetLookup& lookup);

    // The template's root; null once the asset is destroyed.
    SceneObject* root() const noexcept { return destroyed() ? nullptr : root_.get(); }

protected:
    void destroyParts() override;

private:
    std::shared_ptr<SceneObject> root_;
    std::vector<std::shared_ptr<Object>> uses_;
};

}  // namespace engine
