// The engine's standard components: registered by name, copied with their
// settings, materials shared between copies.
#include "platform/engine/BoxCollider.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/StandardComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Builds components from their class names, instantiates a template that carries one of each
// component type used here, and looks shaders up by name. The type and shader registries are
// static, so only the copy test needs an Engine. The shader names differ between the tests, so no
// expectation rests on a shader that another test included.
TEST(StandardComponents, RegisteredByClassName) {
    engine::registerStandardComponents();
    engine::registerStandardComponents();  // again: harmless
    // The cast checks the concrete class: a name that gave null and a name bound to another class
    // would both end as nullptr here.
    EXPECT_NE(dynamic_cast<engine::ParticleSystem*>(engine::ComponentTypes::create("ParticleSystem").get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::BoxCollider*>(engine::ComponentTypes::create("BoxCollider").get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::SphereCollider*>(engine::ComponentTypes::create("SphereCollider").get()), nullptr);
    EXPECT_NE(dynamic_cast<engine::Renderer*>(engine::ComponentTypes::create("Renderer").get()), nullptr);
}

TEST(StandardComponents, CopiesKeepTheirSettingsAndShareMaterials) {
    engine::Engine engine;
    const auto material = std::make_shared<engine::Material>("fx");
    material->shader = engine::Shader::include("Standard/Particles");
    const auto templ = engine::SceneObject::createTemplate("effect");
    auto* particles = templ->addComponent<engine::ParticleSystem>();
    // Three different numbers, so a copy that mixed up two of the fields would fail below.
    particles->startSize = 3;
    particles->startSpeed = 4;
    particles->startRotation = 5;
    templ->addComponent<engine::Renderer>()->sharedMaterial = material;
    templ->addComponent<engine::BoxCollider>()->center = {1, 2, 3};
    auto* sphere = templ->addComponent<engine::SphereCollider>();
    sphere->center = {4, 5, 6};
    sphere->radius = 2;

    engine::SceneObject* copy = engine.instantiate(*templ);
    const auto* copiedParticles = copy->getComponent<engine::ParticleSystem>();
    ASSERT_NE(copiedParticles, nullptr);
    // A different address shows that the copy owns its own component; otherwise the equal values
    // below would prove nothing.
    EXPECT_NE(copiedParticles, particles);
    EXPECT_EQ(copiedParticles->startSize, 3);
    EXPECT_EQ(copiedParticles->startSpeed, 4);
    EXPECT_EQ(copiedParticles->startRotation, 5);
    // Compared by address: the copy must point at the very material of the template, not at an
    // equal one.
    EXPECT_EQ(copy->getComponent<engine::Renderer>()->sharedMaterial.get(), material.get());
    EXPECT_EQ(copy->getComponent<engine::BoxCollider>()->center, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copy->getComponent<engine::SphereCollider>()->radius, 2);
    EXPECT_EQ(material->shader.get(), engine::Shader::find("Standard/Particles"));
}

TEST(StandardComponents, ShadersAreIncludedOnceByName) {
    engine::Shader* first = engine::Shader::include("Standard/Once");
    EXPECT_EQ(engine::Shader::include("Standard/Once"), first);
    EXPECT_EQ(engine::Shader::find("Standard/Once"), first);
    EXPECT_EQ(first->name(), "Standard/Once");
    // A lookup must not create the shader it fails to find; only include adds a name.
    EXPECT_EQ(engine::Shader::find("Standard/Never"), nullptr);
    EXPECT_THROW(engine::Shader::include(""), std::invalid_argument);
}

}  // namespace
