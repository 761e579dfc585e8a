// MaterialFormat — the payload of a material asset: the shader's name
// (empty for none) and the render queue.  A loaded material's shader is the
// included shader of that name, included on first use, so that a material
// from a bundle keeps its shader and the shader can be found by name.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/Material.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

template <>
struct AssetKindOf<Material> {
    static constexpr AssetKind value = AssetKind::Material;
};

base::Bytes encodeMaterial(const Material& material);
// A material that its bundle can destroy with the bundle's other objects.
// Throws FormatError for a payload encodeMaterial did not make.
std::shared_ptr<Material> decodeMaterial(std::string name, std::span<const std::uint8_t> payload);

}  // namespace engine
