// StandardComponentCodecs — the settings each standard component writes,
// in this order:
//   ParticleSystem  start size, start speed, start rotation (f32 each)
//   BoxCollider     centre (3 f32), size (3 f32)
//   SphereCollider  centre (3 f32), radius (f32)
//   Renderer        shared material (reference)
//   SpriteRenderer  shared material (reference), sprite (atlas and sprite reference)
#include "platform/engine/StandardComponentCodecs.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/ComponentCodecs.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/StandardComponents.h"

#include <mutex>

namespace engine {
namespace {

// Three floats, 12 bytes, in the order readVector() takes them back.
void writeVector(ComponentWriter& out, Vector3 value) {
    out.f32(value.x);
    out.f32(value.y);
    out.f32(value.z);
}

// Each read advances the reader, so the calls must stay in x, y, z order. All three pass the same
// field label.
Vector3 readVector(ComponentReader& in, const char* field) {
    const float x = in.f32(field);
    const float y = in.f32(field);
    const float z = in.f32(field);
    return {x, y, z};
}

void writeParticleSystem(const ParticleSystem& particles, ComponentWriter& out) {
    out.f32(particles.startSize);
    out.f32(particles.startSpeed);
    out.f32(particles.startRotation);
}

// The hooks write bare values with no field tags, so the order of the reads is the format.
// Reordering, adding or removing a field on one side only makes the values after it come out
// wrong, and changing both sides stops older payloads from reading correctly.
void readParticleSystem(ParticleSystem& particles, ComponentReader& in) {
    particles.startSize = in.f32("start size");
    particles.startSpeed = in.f32("start speed");
    particles.startRotation = in.f32("start rotation");
}

void writeBoxCollider(const BoxCollider& box, ComponentWriter& out) {
    writeVector(out, box.center);
    writeVector(out, box.size);
}

// Centre and size are both 12 bytes, so swapping these two reads would raise no error and merely
// exchange the values.
void readBoxCollider(BoxCollider& box, ComponentReader& in) {
    box.center = readVector(in, "box centre");
    box.size = readVector(in, "box size");
}

void writeSphereCollider(const SphereCollider& sphere, ComponentWriter& out) {
    writeVector(out, sphere.center);
    out.f32(sphere.radius);
}

void readSphereCollider(SphereCollider& sphere, ComponentReader& in) {
    sphere.center = readVector(in, "sphere centre");
    sphere.radius = in.f32("sphere radius");
}

void writeRenderer(const Renderer& renderer, ComponentWriter& out) {
    // The kind written here has to agree with the asset type readRenderer() asks for.
    out.assetReference(AssetKind::Material, renderer.sharedMaterial.get());
}

void readRenderer(Renderer& renderer, ComponentReader& in) {
    renderer.sharedMaterial = in.assetReference<Material>();
}

void writeSpriteRenderer(const SpriteRenderer& renderer, ComponentWriter& out) {
    // The base renderer's settings come first, through the same function, so a field added to
    // writeRenderer() also lands in every sprite renderer, ahead of its sprite reference;
    // readRenderer() must then change with it.
    writeRenderer(renderer, out);
    out.spriteReference(renderer.sprite.get());
}

void readSpriteRenderer(SpriteRenderer& renderer, ComponentReader& in) {
    readRenderer(renderer, in);
    renderer.sprite = in.spriteReference();
}

}  // namespace

void registerStandardComponentCodecs() {
    // Once per process: every engine of every world asks.
    static std::once_flag registered;
    // Threads that arrive during the first registration wait until it is finished. If it throws,
    // the flag stays unset and the next call runs the whole block again.
    std::call_once(registered, [] {
        registerStandardComponents();
        // Added here because registerStandardComponents() does not include it.
        ComponentTypes::add<SpriteRenderer>("SpriteRenderer");
        // Each name matches the one the class has in ComponentTypes, which is the name a template
        // stores. The other standard components, such as Camera or MeshRenderer, get a type name
        // but no hooks here.
        ComponentCodecs::add<ParticleSystem>("ParticleSystem", writeParticleSystem, readParticleSystem);
        ComponentCodecs::add<BoxCollider>("BoxCollider", writeBoxCollider, readBoxCollider);
        ComponentCodecs::add<SphereCollider>("SphereCollider", writeSphereCollider, readSphereCollider);
        ComponentCodecs::add<Renderer>("Renderer", writeRenderer, readRenderer);
        ComponentCodecs::add<SpriteRenderer>("SpriteRenderer", writeSpriteRenderer, readSpriteRenderer);
    });
}

}  // namespace engine
