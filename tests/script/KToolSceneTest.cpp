// Scene-hierarchy helpers and the particle and collider adjustments, on a
// real engine scene.
#include "script/KTool.h"

#include "base/Console.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Base::KTool;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Compares each coordinate within 0.0001, for values that went through quaternions or divisions
// and carry rounding errors. Untouched or directly assigned vectors are compared exactly
// elsewhere.
void expectNear(Vector3 actual, Vector3 expected, const std::string& what = {}) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class KToolScene : public testing::Test {
protected:
    // Has to stay above root: members are initialised in order of declaration, and root is created
    // by this engine.
    engine::Engine engine;
    SceneObject* root = engine.createObject("root");
};

TEST_F(KToolScene, LayerAndStaticReachEveryDescendant) {
    SceneObject* a = root->createChild("a");
    SceneObject* b = a->createChild("b");
    SceneObject* c = root->createChild("c");
    // The walk must not skip inactive objects, so one branch is switched off before the calls.
    c->setActive(false);
    SceneObject* outside = engine.createObject("outside");
    KTool::SetLayer(root, 5);
    KTool::SetStaticRecursively(root);
    for (SceneObject* node : {root, a, b, c}) {
        EXPECT_EQ(node->layer(), 5) << node->name();
        EXPECT_TRUE(node->isStatic()) << node->name();
    }
    // An object beside root, not below it, keeps its defaults.
    EXPECT_EQ(outside->layer(), 0);
    EXPECT_FALSE(outside->isStatic());
}

TEST_F(KToolScene, DepthFirstSearchChecksAChildBeforeItsChildren) {
    // The order of creation matters from here on. The branch under "first" is searched to its end
    // before the later "target" directly below root is looked at.
    SceneObject* first = root->createChild("first");
    SceneObject* deep = first->createChild("target");
    SceneObject* nested = deep->createChild("target");
    SceneObject* shallow = root->createChild("target");
    SceneObject* hidden = root->createChild("hidden");
    hidden->setActive(false);
    SceneObject* inHidden = hidden->createChild("inside");

    const struct {
        SceneObject* parent;
        const char* name;
        SceneObject* found;
    } cases[] = {
        {root, "target", deep},      // before the shallower root/target: depth first
        {deep, "target", nested},    // the parent itself is not a candidate
        {root, "first", first},
        {root, "inside", inHidden},  // inactive objects count
        {root, "root", nullptr},
        {root, "missing", nullptr},
        {shallow, "target", nullptr},
    };
    // The search starts from a transform, but the result is the scene object that carries the
    // name.
    for (const auto& c : cases) EXPECT_EQ(KTool::DFSFindObject(&c.parent->transform(), c.name), c.found) << c.name;
}

TEST_F(KToolScene, GetGameObjectLogsWhatItCannotFind) {
    SceneObject* child = root->createChild("child");
    base::ConsoleCapture console;
    EXPECT_EQ(KTool::GetGameObject("child", &root->transform(), true), child);
    EXPECT_TRUE(console.messages().empty());
    // The error appears for either value of the flag, so passing false does not silence it.
    for (bool isLog : {true, false}) {
        console.clear();
        // The braces in the name must reach the log unchanged: the name is plain text and not a
        // format string.
        EXPECT_EQ(KTool::GetGameObject("nobody {0}", &root->transform(), isLog), nullptr);
        ASSERT_EQ(console.count("Find GemeObject Error: nobody {0}"), 1u) << isLog;
        EXPECT_EQ(console.matching("Find GemeObject Error")[0].severity, base::Severity::Error);
    }
}

TEST_F(KToolScene, SetChildReparentsAndResets) {
    SceneObject* parent = engine.createObject("parent");
    // The parent is moved and scaled so that keeping the world placement changes the child's local
    // values. With a neutral parent, kept and untouched values would look the same.
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    const Quaternion turned = Quaternion::euler({0, 0, 30});
    using SetChild = std::function<void(SceneObject*, SceneObject*, bool, bool)>;
    // The object form and the transform form go through the same checks, since both must behave
    // alike.
    const SetChild forms[] = {
        [](SceneObject* c, SceneObject* p, bool r, bool s) { KTool::SetChild(c, p, r, s); },
        [](SceneObject* c, SceneObject* p, bool r, bool s) { KTool::SetChild(&c->transform(), &p->transform(), r, s); },
    };
    for (const SetChild& setChild : forms) {
        for (bool selfRotation : {false, true}) {
            for (bool selfScale : {false, true}) {
                SceneObject* child = engine.createObject("child");
                // A position other than zero, since the position is reset whichever flags are
                // given.
                child->transform().setLocalPosition({1, 2, 3});
                child->transform().setLocalRotation(turned);
                setChild(child, parent, selfRotation, selfScale);
                ASSERT_EQ(child->parent(), parent);
                const engine::Transform& t = child->transform();
                EXPECT_EQ(t.localPosition(), Vector3::zero());
                // Kept values are those that kept the world placement.
                expectNear(t.localEulerAngles(), selfRotation ? Vector3{0, 0, 30} : Vector3::zero(), "rotation");
                // The child had world scale 1. Under a parent of scale 2, its local scale must
                // become 0.5 to keep that, and this is the value left in place when selfScale is
                // set.
                expectNear(t.localScale(), selfScale ? Vector3{0.5f, 0.5f, 0.5f} : Vector3::one(), "scale");
            }
        }
    }
    SceneObject* loose = parent->createChild("loose");
    // The cast chooses between the overloads for objects and transforms, as a bare nullptr would
    // fit both. A null parent is allowed and makes the child a root object.
    KTool::SetChild(loose, static_cast<SceneObject*>(nullptr));
    EXPECT_EQ(loose->parent(), nullptr);
}

TEST_F(KToolScene, ResetAndCopyTransforms) {
    engine::Transform& t = root->transform();
    // Puts values other than the defaults into all three parts, so that a part which was not reset
    // shows up. It runs again before the second check because the first reset clears everything.
    const auto place = [&t] {
        t.setLocalPosition({1, 2, 3});
        t.setLocalRotation(Quaternion::euler({10, 20, 30}));
        t.setLocalScale({4, 5, 6});
    };
    place();
    KTool::ResetLocalTransform(&t);
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    EXPECT_EQ(t.localRotation(), Quaternion::identity());
    EXPECT_EQ(t.localScale(), Vector3::one());

    place();
    // The two flags keep rotation and scale. Nothing keeps the position, which goes back to zero.
    KTool::ResetTransform(&t, true, true);
    EXPECT_EQ(t.localPosition(), Vector3::zero());
    expectNear(t.localEulerAngles(), {10, 20, 30});
    EXPECT_EQ(t.localScale(), (Vector3{4, 5, 6}));

    SceneObject* target = engine.createObject("target");
    KTool::CopyTransformToTarget(&t, &target->transform());
    // Local values are copied, in the state the reset above left them: position zero, rotation and
    // scale kept.
    EXPECT_EQ(target->transform().localPosition(), Vector3::zero());
    EXPECT_EQ(target->transform().localRotation(), t.localRotation());
    EXPECT_EQ(target->transform().localScale(), (Vector3{4, 5, 6}));
}

// Each name is preceded by a slash and the top object comes last, the reverse of a file path.
TEST_F(KToolScene, RootPathNameGoesFromTheObjectUp) {
    SceneObject* b = root->createChild("b");
    SceneObject* c = b->createChild("c");
    EXPECT_EQ(KTool::GetRootPathName(&c->transform()), "/c/b/root");
    EXPECT_EQ(KTool::GetRootPathName(&root->transform()), "/root");
}

TEST_F(KToolScene, DestroyChildrenDetachesNowAndDestroysAtTheEndOfTheFrame) {
    // These references turn false once their object is destroyed. Raw pointers could not be tested
    // after the frame.
    std::vector<engine::Ref<SceneObject>> children;
    for (const char* name : {"one", "two", "three"}) children.emplace_back(root->createChild(name));
    children[0]->createChild("grandchild");
    KTool::DestroyGameObjectChildren(root);
    EXPECT_EQ(root->childCount(), 0u);
    for (const auto& child : children) {
        // Destruction is put off to the end of the frame: the children are detached and already
        // gone from the count, but still usable.
        ASSERT_TRUE(child);
        EXPECT_EQ(child->parent(), nullptr);
    }
    engine.step(0.02);
    for (const auto& child : children) EXPECT_FALSE(child);
    EXPECT_FALSE(root->destroyed());

    const auto templ = SceneObject::createTemplate("template");
    templ->createChild("part");
    // Children of a template are refused before anything is detached, so the failed call leaves
    // the template whole.
    EXPECT_THROW(KTool::DestroyGameObjectChildren(templ.get()), std::invalid_argument);
    EXPECT_EQ(templ->childCount(), 1u);
}

TEST_F(KToolScene, NullObjectsAreErrors) {
    // Typed nulls, because some of these functions have overloads for both kinds of pointer and a
    // bare nullptr would not select one.
    engine::Transform* none = nullptr;
    SceneObject* nobody = nullptr;
    const std::function<void()> calls[] = {
        [&] { KTool::SetLayer(nobody, 1); },
        [&] { KTool::DFSFindObject(none, "x"); },
        [&] { KTool::GetGameObject("x", none); },
        [&] { KTool::SetChild(nobody, root); },
        [&] { KTool::SetChild(none, &root->transform()); },
        [&] { KTool::ResetTransform(none); },
        [&] { KTool::ResetLocalTransform(none); },
        [&] { KTool::CopyTransformToTarget(none, &root->transform()); },
        [&] { KTool::CopyTransformToTarget(&root->transform(), none); },
        [&] { KTool::GetRootPathName(none); },
        [&] { KTool::DestroyGameObjectChildren(nobody); },
        [&] { KTool::SetStaticRecursively(nobody); },
        [&] { KTool::ScaleParticleSystem(nobody, 2); },
        [&] { KTool::SetParticleSystemRenderQueue(none, 3000); },
        [&] { KTool::AdjustCollidersCenterZ(nobody, 1); },
    };
    // The index in the message tells which entry failed, since all of them are reported from this
    // one line.
    for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_THROW(calls[i](), std::invalid_argument) << "call " << i;
}

TEST_F(KToolScene, ScaleParticleSystemScalesEveryEmitterInactiveOnesToo) {
    SceneObject* fx = root->createChild("fx");
    auto* first = fx->addComponent<engine::ParticleSystem>();
    SceneObject* off = fx->createChild("off");
    // Switched off to show that the search for emitters includes inactive objects.
    off->setActive(false);
    auto* second = off->addComponent<engine::ParticleSystem>();
    second->startSize = 2;
    second->startSpeed = 3;
    second->startRotation = 45;
    off->transform().setLocalScale({1, 2, 3});

    KTool::ScaleParticleSystem(root, 2);
    // The first emitter keeps its starting values of size 1, speed 5 and rotation 0, hence 2, 10
    // and 0 after scaling by two.
    EXPECT_FLOAT_EQ(first->startSize, 2);
    EXPECT_FLOAT_EQ(first->startSpeed, 10);
    EXPECT_FLOAT_EQ(first->startRotation, 0);
    EXPECT_EQ(fx->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(second->startSize, 4);
    EXPECT_FLOAT_EQ(second->startSpeed, 6);
    // The start rotation is multiplied like size and speed, so 45 degrees become 90.
    EXPECT_FLOAT_EQ(second->startRotation, 90);
    EXPECT_EQ(off->transform().localScale(), (Vector3{2, 4, 6}));
    // Only objects that carry an emitter are rescaled. The object passed in has none itself and
    // keeps its scale.
    EXPECT_EQ(root->transform().localScale(), Vector3::one());

    SceneObject* plain = engine.createObject("plain");
    plain->transform().setLocalScale({3, 3, 3});
    KTool::ScaleParticleSystem(plain, 0.5f);
    // Without any emitter below it, the object itself gets its scale set, not multiplied: x and y
    // become the factor and z becomes 1, whatever was there before.
    EXPECT_EQ(plain->transform().localScale(), (Vector3{0.5f, 0.5f, 1}));
}

TEST_F(KToolScene, RenderQueueGoesToMaterialsOfParticleRenderers) {
    const auto shared = std::make_shared<engine::Material>("shared");
    const auto unrelated = std::make_shared<engine::Material>("unrelated");
    const auto own = std::make_shared<engine::Material>("own");
    // Builds one node of the test scene: a renderer with the given material, with or without an
    // emitter beside it. A null material is allowed and has to be passed over later.
    const auto attach = [](SceneObject* node, bool particles, const std::shared_ptr<engine::Material>& material) {
        if (particles) node->addComponent<engine::ParticleSystem>();
        node->addComponent<engine::Renderer>()->sharedMaterial = material;
    };
    attach(root, true, own);                                  // the parent itself
    attach(root->createChild("a"), true, shared);
    attach(root->createChild("b")->createChild("b1"), true, shared);
    attach(root->createChild("no particles"), false, unrelated);
    attach(root->createChild("no material"), true, nullptr);
    // An emitter without a renderer has no material to change and must not stop the walk.
    root->createChild("particles only")->addComponent<engine::ParticleSystem>();

    KTool::SetParticleSystemRenderQueue(&root->transform(), 3100);
    // Two renderers use this material. The queue is written to the shared object itself, so
    // everything that uses it is affected.
    EXPECT_EQ(shared->renderQueue, 3100);
    EXPECT_EQ(own->renderQueue, 3100);
    // This renderer sits below the same parent but has no emitter beside it, so its material keeps
    // the default queue.
    EXPECT_EQ(unrelated->renderQueue, engine::Material::GeometryQueue);
}

TEST_F(KToolScene, ColliderCentresOnActiveObjectsMoveInZ) {
    // The parent's offset makes world and local z differ. The body is at local z 2 but world z 7,
    // and it is the world value that enters the result.
    root->transform().setLocalPosition({0, 0, 5});
    SceneObject* body = root->createChild("body");
    body->transform().setLocalPosition({1, 1, 2});  // world z 7
    auto* box = body->addComponent<engine::BoxCollider>();
    box->center = {1, 2, 3};
    auto* sphere = body->addComponent<engine::SphereCollider>();
    sphere->center = {4, 5, -1};
    SceneObject* off = root->createChild("off");
    // Unlike the particle helpers, this one leaves inactive objects alone.
    off->setActive(false);
    auto* idle = off->addComponent<engine::BoxCollider>();
    idle->center = {1, 1, 1};
    auto* rootSphere = root->addComponent<engine::SphereCollider>();

    KTool::AdjustCollidersCenterZ(root, 10);
    // The new z is the target minus the object's world z minus the old centre z. For the box that
    // is 10 - 7 - 3 = 0, and for the sphere, with its old centre at -1, it is 4. The x and y
    // values stay.
    EXPECT_EQ(box->center, (Vector3{1, 2, 10 - 7 - 3}));
    EXPECT_EQ(sphere->center, (Vector3{4, 5, 10 - 7 + 1}));
    EXPECT_EQ(rootSphere->center, (Vector3{0, 0, 10 - 5 - 0}));
    EXPECT_EQ(idle->center, (Vector3{1, 1, 1}));
}

}  // namespace
