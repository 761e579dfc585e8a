// Scene-object templates in bundles: written through the components'
// serialisation hooks, read back, and instantiated through the engine with
// names, hierarchy, flags, transforms, components and asset references kept.
#include "BundleTestFiles.h"

#include "base/Console.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/ComponentCodecs.h"
#include "platform/engine/ComponentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/MaterialFormat.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/SphereCollider.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/StandardComponentCodecs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using bundle_test::BundleTest;
using engine::AssetBundle;
using engine::BoxCollider;
using engine::BundleWriter;
using base::Bytes;
using engine::Component;
using engine::ComponentCodecs;
using engine::ComponentReader;
using engine::ComponentTypes;
using engine::ComponentWriter;
using base::ConsoleCapture;
using engine::Engine;
using engine::Material;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Ref;
using engine::Renderer;
using engine::SceneObject;
using engine::SceneTemplate;
using engine::SphereCollider;
using engine::SpriteAtlas;
using engine::SpriteRenderer;
using engine::Vector3;
using testing::HasSubstr;

namespace {

// A game's own component type, serialised through hooks of its own.
class Banner : public Component {
public:
    // Copy construction carries the fields along, so a new field is cloned without further work,
    // but both hooks below need it added by hand.
    std::shared_ptr<Component> clone() const override { return std::make_shared<Banner>(*this); }
    std::string caption;
    int priority = 0;
};

// Values go out without names, so the reader has to take them in the same order and with the same
// types: the string first, then the 32-bit integer.
void writeBanner(const Banner& banner, ComponentWriter& out) {
    out.string(banner.caption);
    out.i32(banner.priority);
}

void readBanner(Banner& banner, ComponentReader& in) {
    banner.caption = in.string("caption");
    banner.priority = in.i32("priority");
}

// Stays without a registered type name and without hooks, so that tests can provoke the refusals
// for such a component.
class Unhooked : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Unhooked>(*this); }
};

// Compares each axis with an absolute tolerance, because positions and angles pass through
// floating-point transform arithmetic.
void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class Templates : public BundleTest {
public:  // the case tables reach these members
    // Runs once before the first test of the suite. The type name has to be added before its
    // hooks, since adding hooks for an unregistered type throws.
    static void SetUpTestSuite() {
        engine::registerStandardComponentCodecs();
        ComponentTypes::add<Banner>("Banner");
        ComponentCodecs::add<Banner>("Banner", writeBanner, readBanner);
    }

    // Hero (layer 5, static)
    //   Body    renderer "skin", box collider, banner
    //     Head  sphere collider, sprite renderer "icons/left" with "skin"
    //   Aura    inactive; particle system, renderer "glow"
    void SetUp() override {
        // The two queues differ, so a check on renderQueue tells which material a renderer ended
        // up with.
        skin.renderQueue = 2450;
        glow.renderQueue = 3100;
        hero->setLayer(5);
        hero->setStatic(true);
        hero->transform().setLocalPosition({1, 2, 3});
        hero->transform().setLocalEulerAngles({0, 90, 0});
        hero->transform().setLocalScale({2, 2, 2});

        SceneObject* body = hero->createChild("Body");
        body->transform().setLocalPosition({0, 1.5f, 0});
        // The Ref is made from a plain pointer; the fixture's shared pointers are what own both
        // materials.
        body->addComponent<Renderer>()->sharedMaterial = Ref<Material>(&skin);
        auto* box = body->addComponent<BoxCollider>();
        box->center = {0, 0.5f, 0};
        box->size = {1, 2, 1};
        auto* banner = body->addComponent<Banner>();
        banner->caption = "champion";
        banner->priority = 7;

        SceneObject* head = body->createChild("Head");
        head->setLayer(9);
        head->addComponent<SphereCollider>()->radius = 0.25f;
        atlasTexture = std::make_shared<engine::Texture2D>("icons", 8, 4);
        auto* sprite = head->addComponent<SpriteRenderer>();
        sprite->sharedMaterial = Ref<Material>(&skin);
        // The names "left" and "icons" are how the written template refers to this sprite, so they
        // must match the atlas entry that heroBundle() adds. When they do not, build() refuses the
        // bundle.
        leftSprite = std::make_shared<engine::Sprite>("left", "icons", atlasTexture, engine::Rect{0, 0, 4, 4});
        sprite->sprite = leftSprite;

        SceneObject* aura = hero->createChild("Aura");
        aura->setActive(false);
        auto* particles = aura->addComponent<ParticleSystem>();
        particles->startSize = 0.5f;
        particles->startSpeed = 2.0f;
        particles->startRotation = 45.0f;
        aura->addComponent<Renderer>()->sharedMaterial = Ref<Material>(&glow);
    }

    // Packs the template together with everything it refers to. The template has to be added last:
    // the tests that damage or cut its payload find it as the last entry of the table.
    Bytes heroBundle() {
        BundleWriter writer;
        writer.addMaterial(skin);
        writer.addMaterial(glow);
        writer.addSpriteAtlas("icons", bundle_test::png(8, 4), {{"left", {0, 0, 4, 4}}});
        writer.addTemplate("hero", *hero);
        return writer.build();
    }

    Engine engine;
    // Each owner is declared before the reference bound to it, because members initialise in that
    // order and the reference dereferences the owner.
    std::shared_ptr<Material> skinOwner = std::make_shared<Material>("skin");
    Material& skin = *skinOwner;
    std::shared_ptr<Material> glowOwner = std::make_shared<Material>("glow");
    Material& glow = *glowOwner;
    std::shared_ptr<engine::Texture2D> atlasTexture;
    std::shared_ptr<engine::Sprite> leftSprite;
    // Created without the engine and owned by the fixture, so it serves as the source for the
    // writer while the copies under test come from engine.instantiate().
    std::shared_ptr<SceneObject> hero = SceneObject::createTemplate("Hero");
};

TEST_F(Templates, InstantiatedCopyKeepsHierarchyFlagsTransformsAndComponents) {
    AssetBundle* bundle = AssetBundle::createFromMemory(heroBundle());
    ASSERT_NE(bundle, nullptr);
    auto asset = bundle->loadAsset<SceneTemplate>("hero");
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->root(), nullptr);
    EXPECT_TRUE(asset->root()->isTemplate());

    SceneObject* copy = engine.instantiate(*asset->root());
    EXPECT_EQ(copy->name(), "Hero");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE(copy->isStatic());
    expectNear(copy->transform().localPosition(), {1, 2, 3});
    expectNear(copy->transform().localEulerAngles(), {0, 90, 0});
    expectNear(copy->transform().localScale(), {2, 2, 2});
    // Has to be fatal, since the next lines index both children.
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->child(0)->name(), "Body");
    EXPECT_EQ(copy->child(1)->name(), "Aura");

    SceneObject* body = copy->find("Body");
    expectNear(body->transform().position(), {1, 2 + 3.0f, 3});  // 1.5 up, scaled by 2
    auto skinLoaded = bundle->loadAsset<Material>("skin");
    ASSERT_NE(skinLoaded, nullptr);
    EXPECT_EQ(skinLoaded->renderQueue, 2450);
    // Comparing addresses shows that the copy refers to the material the bundle loaded, not to an
    // equal duplicate.
    EXPECT_EQ(body->getComponent<Renderer>()->sharedMaterial.get(), skinLoaded.get());
    const auto* box = body->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center, (Vector3{0, 0.5f, 0}));
    EXPECT_EQ(box->size, (Vector3{1, 2, 1}));
    const auto* banner = body->getComponent<Banner>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->caption, "champion");
    EXPECT_EQ(banner->priority, 7);
    // Renderer, box collider and banner: the count shows that nothing was added or read twice.
    EXPECT_EQ(body->components().size(), 3u);

    SceneObject* head = copy->find("Body/Head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->layer(), 9);
    EXPECT_FLOAT_EQ(head->getComponent<SphereCollider>()->radius, 0.25f);
    const auto* sprite = head->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    auto atlas = bundle->loadAsset<SpriteAtlas>("icons");
    // The sprite must be the very object the atlas hands out, not another one cut from the same
    // rectangle.
    EXPECT_EQ(sprite->sprite.get(), atlas->getSprite("left").get());
    EXPECT_EQ(sprite->sharedMaterial.get(), skinLoaded.get());
    EXPECT_EQ(head->getComponent<Renderer>(), sprite);  // a sprite renderer is a renderer

    SceneObject* aura = copy->find("Aura");
    // The path lookup has to reach an inactive child as well, or this would dereference null.
    EXPECT_FALSE(aura->activeSelf());
    const auto* particles = aura->getComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->startSize, 0.5f);
    EXPECT_FLOAT_EQ(particles->startSpeed, 2.0f);
    EXPECT_FLOAT_EQ(particles->startRotation, 45.0f);
    EXPECT_EQ(aura->getComponent<Renderer>()->sharedMaterial->renderQueue, 3100);

    // Copies share the bundle's material, as shared materials do.
    SceneObject* second = engine.instantiate(*asset->root(), copy);
    EXPECT_EQ(second->find("Body")->getComponent<Renderer>()->sharedMaterial.get(), skinLoaded.get());
}

TEST_F(Templates, TemplateKeepsTheAssetsItUsesInUse) {
    AssetBundle* bundle = AssetBundle::createFromMemory(heroBundle());
    auto asset = bundle->loadAsset<SceneTemplate>("hero");
    // The shared pointer that loadAsset returns is gone at the end of this statement and a Ref
    // does not keep its target in use, so from here on the test itself holds no claim on the
    // material.
    Ref<Material> skinRef = bundle->loadAsset<Material>("skin");
    engine::BundleRegistry::unloadUnusedAssets();
    EXPECT_TRUE(skinRef);  // the template's renderer uses it

    // Taken while the asset can still be reached; afterwards it serves to observe that the root
    // has gone.
    Ref<SceneObject> root = asset->root();
    // Drops the test's hold on the template, and with it the template's hold on its materials and
    // atlas, so one call can release all four.
    asset.reset();
    EXPECT_EQ(engine::BundleRegistry::unloadUnusedAssets(), 4u);  // template, both materials, atlas
    EXPECT_FALSE(root);
    EXPECT_FALSE(skinRef);
}

TEST_F(Templates, UnloadWithObjectsEndsTheTemplateAndWhatCopiesReferTo) {
    AssetBundle* bundle = AssetBundle::createFromMemory(heroBundle());
    auto asset = bundle->loadAsset<SceneTemplate>("hero");
    Ref<SceneObject> root = asset->root();
    SceneObject* copy = engine.instantiate(*asset->root());
    const auto* renderer = copy->find("Body")->getComponent<Renderer>();
    // Confirms that the reference resolves beforehand, so that its turning false below is due to
    // the unload.
    ASSERT_TRUE(renderer->sharedMaterial);

    bundle->unload(true);
    // The shared pointer still keeps the asset's memory, so it can be asked about its state: it
    // reports itself destroyed and has given up its root.
    EXPECT_TRUE(asset->destroyed());
    EXPECT_EQ(asset->root(), nullptr);
    EXPECT_FALSE(root);
    EXPECT_FALSE(renderer->sharedMaterial);
    EXPECT_EQ(copy->name(), "Hero");  // scene objects are the scene's, not the bundle's
}

TEST_F(Templates, UnloadWithoutObjectsLeavesTemplateUsable) {
    AssetBundle* bundle = AssetBundle::createFromMemory(heroBundle());
    // Held as a Ref and not a shared pointer, so the test does not keep the template alive;
    // unload(false) itself has to leave it in place.
    Ref<SceneTemplate> asset = bundle->loadAsset<SceneTemplate>("hero");
    bundle->unload(false);
    ASSERT_TRUE(asset);
    SceneObject* copy = engine.instantiate(*asset->root());
    EXPECT_EQ(copy->find("Body")->getComponent<Renderer>()->sharedMaterial->renderQueue, 2450);
}

TEST_F(Templates, WriterRefusesWhatCannotBeReadBack) {
    BundleWriter writer;
    // Added below the root, so the writer has to check the whole hierarchy and name the object
    // that carries the component.
    hero->find("Body")->addComponent<Unhooked>();
    try {
        writer.addTemplate("hero", *hero);
        FAIL() << "a component without hooks was written";
    } catch (const std::invalid_argument& refused) {
        EXPECT_THAT(refused.what(), HasSubstr("Unhooked on \"Body\" has no serialisation hooks"));
    }
    // A refused template leaves nothing behind in the writer.
    EXPECT_EQ(writer.assetCount(), 0u);
}

TEST_F(Templates, BuildRefusesReferencesTheBundleCannotResolve) {
    struct Case {
        const char* label;
        // A plain function pointer cannot carry captures, so each case receives the fixture as an
        // argument and reads its public members.
        void (*fill)(BundleWriter&, Templates&);
        const char* expected;
    };
    // Each case supplies what the hero needs except for one thing, so the expected text can only
    // come from that gap.
    const Case cases[] = {
        {"material missing",
         [](BundleWriter& w, Templates& t) {
             w.addMaterial(t.glow);
             w.addSpriteAtlas("icons", bundle_test::png(8, 4), {{"left", {0, 0, 4, 4}}});
         },
         "refers to the material \"skin\""},
        {"atlas missing",
         [](BundleWriter& w, Templates& t) {
             w.addMaterial(t.skin);
             w.addMaterial(t.glow);
         },
         "refers to the sprite-atlas \"icons\""},
        {"sprite missing from the atlas",
         [](BundleWriter& w, Templates& t) {
             w.addMaterial(t.skin);
             w.addMaterial(t.glow);
             w.addSpriteAtlas("icons", bundle_test::png(8, 4), {{"right", {4, 0, 4, 4}}});
         },
         "the sprite \"left\", which the atlas \"icons\" lacks"},
        {"name taken by another kind",
         [](BundleWriter& w, Templates& t) {
             // The name exists but belongs to a text, so a reference has to match the kind of
             // asset as well as its name.
             w.addText("skin", std::string_view("not a material"));
             w.addMaterial(t.glow);
             w.addSpriteAtlas("icons", bundle_test::png(8, 4), {{"left", {0, 0, 4, 4}}});
         },
         "refers to the material \"skin\""},
    };
    for (const auto& c : cases) {
        BundleWriter writer;
        c.fill(writer, *this);
        // Stands outside the try because adding must succeed: references are resolved when the
        // bundle is built, and a throw here would be a different failure.
        writer.addTemplate("hero", *hero);
        try {
            writer.build();
            // Unlike FAIL(), this does not return, so the remaining cases still run.
            ADD_FAILURE() << c.label << ": built";
        } catch (const std::invalid_argument& refused) {
            EXPECT_THAT(refused.what(), HasSubstr(c.expected)) << c.label;
        }
    }
}

// Replaces every occurrence of `from` in the bytes by `to` (same length).
void replaceAll(Bytes& bytes, std::string_view from, std::string_view to) {
    // The search resumes behind each replacement, so replaced text is not examined again. Equal
    // lengths matter: the bytes are overwritten in place, which keeps the stored lengths and
    // offsets valid.
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end(); at += from.size())
        std::copy(to.begin(), to.end(), at);
}

TEST_F(Templates, DamagedTemplateLoadsAsNullWithOneError) {
    struct Case {
        const char* label;
        const char* from;
        const char* to;
        const char* expected;
    };
    // Each pair has equal length, 11 characters for the collider and 4 for the material, so only
    // the names change and the layout around them stays readable.
    const Case cases[] = {
        {"unknown component type", "BoxCollider", "BoxKollider", "\"BoxKollider\", which has no serialisation hooks"},
        {"reference to a missing material", "glow", "gloo", "the material \"gloo\" it refers to is not in the bundle"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so the damage from one does not carry over into the next.
        Bytes bytes = heroBundle();
        // Only inside the template: the payloads follow the table, which
        // also names "glow" and is checked.
        const auto table = engine::parseBundle(bytes);
        const auto& entry = table.entries.back();
        // Entry offsets count from dataOffset and not from the start of the file, so both have to
        // be added.
        Bytes payload(bytes.begin() + static_cast<long>(table.dataOffset + entry.offset),
                      bytes.begin() + static_cast<long>(table.dataOffset + entry.offset + entry.size));
        replaceAll(payload, c.from, c.to);
        std::copy(payload.begin(), payload.end(), bytes.begin() + static_cast<long>(table.dataOffset + entry.offset));

        AssetBundle* bundle = AssetBundle::createFromMemory(std::move(bytes));
        // The bundle itself must still open; the damage is to show up when the template is loaded.
        ASSERT_NE(bundle, nullptr) << c.label;
        // Capturing starts after the bundle is created, so the errors counted below come from
        // loading the asset.
        ConsoleCapture console;
        EXPECT_EQ(bundle->loadAsset<SceneTemplate>("hero"), nullptr) << c.label;
        const auto errors = console.matching("Cannot load the template \"hero\"");
        ASSERT_EQ(errors.size(), 1u) << c.label;
        EXPECT_THAT(errors[0].text, HasSubstr(c.expected)) << c.label;
        // Removes this round's bundle before the next one with the same contents is created.
        bundle->unload(true);
    }
}

TEST_F(Templates, TruncatedTemplatePayloadNeverLoads) {
    const Bytes whole = heroBundle();
    const std::size_t size = engine::parseBundle(whole).entries.back().size;
    // Tries each proper prefix, from an empty payload to one byte short. The full size is left out
    // because that payload loads.
    for (std::size_t keep = 0; keep < size; ++keep) {
        AssetBundle* bundle = AssetBundle::createFromMemory(bundle_test::cutLastPayload(whole, keep));
        ASSERT_NE(bundle, nullptr) << keep;
        ConsoleCapture console;
        EXPECT_EQ(bundle->loadAsset<SceneTemplate>("hero"), nullptr) << keep;
        // Exactly one error for each cut: a reader that runs out of bytes must not report each
        // further value it misses.
        EXPECT_EQ(console.count("Cannot load the template \"hero\""), 1u) << keep;
        bundle->unload(true);
    }
}

TEST_F(Templates, HooksNeedTheTypeRegisteredUnderThatName) {
    EXPECT_THROW(ComponentCodecs::add<Unhooked>("Unhooked", nullptr, nullptr), std::invalid_argument);
    // Both the name and the type are registered, but the name belongs to another type, so the pair
    // is refused.
    EXPECT_THROW(ComponentCodecs::add<Banner>("BoxCollider", writeBanner, readBanner), std::invalid_argument);
    // The failed attempt above must not leave an entry behind.
    EXPECT_EQ(ComponentCodecs::find("Unhooked"), nullptr);
    ASSERT_NE(ComponentCodecs::find("BoxCollider"), nullptr);
    // Looking up by a component and by its type name must lead to the same codec object, hence the
    // comparison of addresses.
    EXPECT_EQ(ComponentCodecs::find(BoxCollider()), ComponentCodecs::find("BoxCollider"));
}

TEST_F(Templates, HooksOnceRegisteredStayAsTheyAre) {
    const ComponentCodecs::Codec* banner = ComponentCodecs::find("Banner");
    ASSERT_NE(banner, nullptr);
    ComponentCodecs::add<Banner>("Banner", writeBanner, readBanner);  // the same again: nothing changes
    EXPECT_EQ(ComponentCodecs::find("Banner"), banner);

    // Has the signature of writeBanner but is a different function, so the first throw below can
    // only be about changed hooks.
    const auto silentWrite = [](const Banner&, ComponentWriter&) {};
    // A second name for the same type is accepted here, which leaves the refusal below to the
    // codecs: a type that has hooks under one name does not get them under another.
    ComponentTypes::add<Banner>("Placard");
    EXPECT_THROW(ComponentCodecs::add<Banner>("Banner", silentWrite, readBanner), std::invalid_argument);
    EXPECT_THROW(ComponentCodecs::add<Banner>("Placard", writeBanner, readBanner), std::invalid_argument);
    // The same address as before shows that the refused calls neither replaced nor moved the
    // registered codec.
    EXPECT_EQ(ComponentCodecs::find("Banner"), banner);
    EXPECT_EQ(ComponentCodecs::find("Placard"), nullptr);
    EXPECT_EQ(ComponentCodecs::find(Banner()), banner);
}

}  // namespace
