// EngineComponents_lua — behaviours, cameras, renderers, particles, materials.
#include "script/EngineComponents.h"

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialPropertyBlock.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/lua/Class.h"
#include "platform/lua/ScriptNames.h"

namespace KSFramework {
namespace {

using engine::MaterialPropertyBlock;
using engine::Renderer;

// Camera names Behaviour as its base, so a script reaches enabled and isActiveAndEnabled on a
// camera without their being listed again. ParticleSystem names no base in this chain and lists
// only its own members.
void registerBehaviours(lua::Env& env) {
    // enabled goes through a getter and a setter, so a script's write runs setEnabled.
    // isActiveAndEnabled has a getter alone, and scripts change it only indirectly.
    lua::Class<engine::Behaviour>(env, "Engine.Behaviour")
        .property("enabled", &engine::Behaviour::enabled, &engine::Behaviour::setEnabled)
        .property("isActiveAndEnabled", &engine::Behaviour::isActiveAndEnabled);
    // main is a function called when the property is read, so it follows whatever Camera::main()
    // returns then, not the camera present at registration. The other members are bound as fields,
    // with no setter in this glue to check a value.
    lua::Class<engine::Camera>(env, "Engine.Camera")
        .base<engine::Behaviour>()
        .staticProperty("main", [] { return engine::Camera::main(); })
        .field("isMain", &engine::Camera::isMain)
        .field("fieldOfView", &engine::Camera::fieldOfView)
        .field("orthographic", &engine::Camera::orthographic)
        .field("orthographicSize", &engine::Camera::orthographicSize)
        .field("depth", &engine::Camera::depth);
    // The start values can be written directly, but isPlaying has only a getter: a script changes
    // the playing state with Play and Stop.
    lua::Class<engine::ParticleSystem>(env, "Engine.ParticleSystem")
        .field("startSize", &engine::ParticleSystem::startSize)
        .field("startSpeed", &engine::ParticleSystem::startSpeed)
        .field("startRotation", &engine::ParticleSystem::startRotation)
        .property("isPlaying", &engine::ParticleSystem::isPlaying)
        .method("Play", &engine::ParticleSystem::play)
        .method("Stop", &engine::ParticleSystem::stop);
}

// Members shared by the renderers are bound once on Renderer, and the three classes below add only
// what is their own. A member added to the Renderer chain therefore reaches all three.
void registerRenderers(lua::Env& env) {
    // This enabled is Renderer's own field and not the Behaviour property of the same name,
    // because Renderer is not given Behaviour as a base here.
    lua::Class<Renderer>(env, "Engine.Renderer")
        .field("sharedMaterial", &Renderer::sharedMaterial)
        .field("enabled", &Renderer::enabled)
        .field("sortingOrder", &Renderer::sortingOrder)
        .method("SetPropertyBlock", &Renderer::setPropertyBlock)
        .method("GetPropertyBlock", &Renderer::getPropertyBlock);
    lua::Class<engine::MeshRenderer>(env, "Engine.MeshRenderer")
        .base<Renderer>()
        .field("castShadows", &engine::MeshRenderer::castShadows)
        .field("receiveShadows", &engine::MeshRenderer::receiveShadows);
    // sharedMaterial, sortingOrder and the property block methods come from the Renderer base, so
    // only the skinning members are listed.
    lua::Class<engine::SkinnedMeshRenderer>(env, "Engine.SkinnedMeshRenderer")
        .base<Renderer>()
        .field("rootBone", &engine::SkinnedMeshRenderer::rootBone)
        .field("updateWhenOffscreen", &engine::SkinnedMeshRenderer::updateWhenOffscreen);
    lua::Class<engine::SpriteRenderer>(env, "Engine.SpriteRenderer")
        .base<Renderer>()
        .field("sprite", &engine::SpriteRenderer::sprite);
}

// Only the property block has a constructor for scripts. This glue offers none for Material, which
// a script can get from a renderer's sharedMaterial, and a Shader is looked up with Find.
void registerMaterials(lua::Env& env) {
    // A script makes a block, fills it with the setters and hands it to a renderer with
    // SetPropertyBlock.
    lua::Class<MaterialPropertyBlock>(env, "Engine.MaterialPropertyBlock")
        .constructor<>()
        .property("isEmpty", &MaterialPropertyBlock::isEmpty)
        .method("Clear", &MaterialPropertyBlock::clear)
        .method("HasProperty", &MaterialPropertyBlock::has)
        .method("SetFloat", &MaterialPropertyBlock::setFloat)
        .method("GetFloat", &MaterialPropertyBlock::getFloat)
        .method("SetColor", &MaterialPropertyBlock::setColor)
        .method("GetColor", &MaterialPropertyBlock::getColor)
        .method("SetVector", &MaterialPropertyBlock::setVector)
        .method("GetVector", &MaterialPropertyBlock::getVector)
        .method("SetTexture", &MaterialPropertyBlock::setTexture)
        .method("GetTexture", &MaterialPropertyBlock::getTexture);
    lua::Class<engine::Material>(env, "Engine.Material")
        .base<engine::Object>()
        .field("shader", &engine::Material::shader)
        .field("renderQueue", &engine::Material::renderQueue);
    // The result of Shader::find is passed on as it is, with no check here for a name that is not
    // found.
    lua::Class<engine::Shader>(env, "Engine.Shader")
        .base<engine::Object>()
        .staticMethod("Find", [](const std::string& name) { return engine::Shader::find(name); });
}

}  // namespace

void RegisterEngineComponentsGlue(lua::Env& env) {
    // Components scripts find by name (GetComponent, KTool.FindType) but
    // reach no member of: a name, no class table.
    lua::ScriptNames::record("Engine.BoxCollider", typeid(engine::BoxCollider));
    // GetComponent compares names through ScriptNames::nameOf, so this record is what lets
    // "Engine.SphereCollider" or the short "SphereCollider" match. Without it the collider would
    // have no script name to compare.
    lua::ScriptNames::record("Engine.SphereCollider", typeid(engine::SphereCollider));
    // Material and Shader take engine::Object as their base, but the members of Engine.Object
    // itself are bound in RegisterEngineSceneGlue.
    registerBehaviours(env);
    registerRenderers(env);
    registerMaterials(env);
}

}  // namespace KSFramework
