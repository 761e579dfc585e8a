// HostTypes — the registry of host class names.
#include "script/HostTypes.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/Transform.h"
#include "script/KTool.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace Base {
namespace {

// A deque, so that the pointers find() hands out stay valid as entries grow.
std::deque<HostType>& registry() {
    static std::deque<HostType> types;
    return types;
}

}  // namespace

void HostTypes::add(std::string name, std::string_view assembly, std::type_index type) {
    if (name.empty() || assembly.empty())
        throw std::invalid_argument("a host type needs a name and a module, got \"" + name + "\" in \"" +
                                    std::string(assembly) + "\"");
    if (const HostType* existing = find(name, assembly)) {
        if (existing->type == type) return;
        throw std::invalid_argument("host type name \"" + name + "\" is already taken in module \"" +
                                    std::string(assembly) + "\"");
    }
    registry().push_back({std::move(name), std::string(assembly), type});
}

const HostType* HostTypes::find(std::string_view name, std::string_view assembly) {
    for (const HostType& entry : registry())
        if (entry.name == name && entry.assembly == assembly) return &entry;
    return nullptr;
}

std::vector<std::string> HostTypes::assemblies() {
    std::vector<std::string> modules;
    for (const HostType& entry : registry())
        if (std::find(modules.begin(), modules.end(), entry.assembly) == modules.end())
            modules.push_back(entry.assembly);
    return modules;
}

void HostTypes::addBuiltins() {
    add<KTool>("Base.KTool", HostAssembly);
    add<engine::SceneObject>("Engine.SceneObject", EngineAssembly);
    add<engine::Component>("Engine.Component", EngineAssembly);
    add<engine::Transform>("Engine.Transform", EngineAssembly);
    add<engine::ParticleSystem>("Engine.ParticleSystem", EngineAssembly);
    add<engine::BoxCollider>("Engine.BoxCollider", EngineAssembly);
    add<engine::SphereCollider>("Engine.SphereCollider", EngineAssembly);
    add<engine::Renderer>("Engine.Renderer", EngineAssembly);
    add<engine::Material>("Engine.Material", EngineAssembly);
    add<engine::Shader>("Engine.Shader", EngineAssembly);
}

}  // namespace Base
