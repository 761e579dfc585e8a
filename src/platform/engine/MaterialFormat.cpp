// MaterialFormat — material payloads, and the bundle's own material class.
#include "platform/engine/MaterialFormat.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Unloadable.h"

namespace engine {
namespace {

// A Material that also answers the bundle's unload.
class BundleMaterial final : public Material, public Unloadable {
public:
    using Material::Material;

protected:
    // Once marked, every Ref to the material reads as null, even while a shared_ptr keeps it in
    // memory.
    void destroyUnloaded() override { markDestroyed(); }
};

}  // namespace

base::Bytes encodeMaterial(const Material& material) {
    LittleEndianWriter out;
    // A shader that was destroyed reads as null here too, so it is written like no shader, as an
    // empty name.
    const Shader* shader = material.shader.get();
    out.string(shader ? shader->name() : std::string());
    out.i32(material.renderQueue);
    return out.take();
}

std::shared_ptr<Material> decodeMaterial(std::string name, std::span<const std::uint8_t> payload) {
    LittleEndianReader in(payload);
    // The reads must follow the order in which encodeMaterial writes.
    const std::string shaderName = in.string("shader name");
    const std::int32_t renderQueue = in.i32("render queue");
    // Leftover bytes are refused before a material is made or a shader included.
    in.expectEnd("the material");
    auto material = std::make_shared<BundleMaterial>(std::move(name));
    if (!shaderName.empty()) material->shader = Shader::include(shaderName);
    material->renderQueue = renderQueue;
    return material;
}

}  // namespace engine
