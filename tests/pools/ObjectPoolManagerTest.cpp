// ObjectPoolManagerTest — named pools of scene objects over a real template
// bundle, run by the engine on the virtual clock: the pool root, parking,
// growth, last in first out, the log lines for wrong names and pools,
// replaced pools, and templates that are missing or of the wrong kind.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Console.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Routine.h"
#include "pools/GameObjectPool.h"
#include "pools/ObjectPoolManager.h"
#include "resources/BundleTestFixture.h"

using engine::SceneObject;
using base::Severity;
using engine::Vector3;
using KSFramework::GameObjectPool;
using KSFramework::ObjectPoolManager;

namespace {

// The tests drive an ObjectPoolManager on a scene object named "Boot" over templates read from a
// bundle that the fixture writes. createPool steps the engine until the pool's routine has ended,
// yielded takes the pool out of that routine's last value, and Get and Release then move instances
// between the pool and the test. Idle instances wait under a root object below "Boot" at a fixed
// world position. The console is shared state: tests that count messages clear it first, so that
// setup and pool creation don't add to them. The helpers here compare with a tolerance because
// world positions pass through the parents' rotation and scale.
void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-2f) << what;
}

void expectIdentity(engine::Quaternion q) {
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.y, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so w may be near 1 or near -1.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
}

// A component without behaviour of its own; it gives a routine something to run on when the
// manager no longer exists.
class Host : public engine::Component {};

class ObjectPools : public BundleFixture {
protected:
    // The order matters: the base fixture comes first, and the manifest is written before
    // PreloadManifest reads it. The console is cleared last, so a test starts without messages
    // from the setup.
    void SetUp() override {
        BundleFixture::SetUp();
        writeManifest(inApp, {});
        KSFramework::ResMgr::PreloadManifest();
        writeEffectsBundle();
        // Placed away from the origin, so that parking is seen to be in world space.
        boot = engine.createObject("Boot");
        boot->transform().setLocalPosition({5.0f, -3.0f, 2.0f});
        boot->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        boot->transform().setLocalScale({2.0f, 2.0f, 2.0f});
        manager = boot->addComponent<ObjectPoolManager>();
        console.clear();
    }

    // Bundle "effects": the template "bullet" (an inactive "Bullet", placed,
    // turned and scaled, with a child "Trail") and the text "readme".
    void writeEffectsBundle() {
        SceneObject* bullet = engine.createObject("Bullet");
        engine.createObject("Trail", bullet);
        bullet->transform().setLocalPosition({1.0f, 2.0f, 3.0f});
        bullet->transform().setLocalEulerAngles({30.0f, 0.0f, 0.0f});
        bullet->transform().setLocalScale({3.0f, 3.0f, 3.0f});
        bullet->setActive(false);
        engine::BundleWriter writer;
        writer.addTemplate("bullet", *bullet);
        writer.addText("readme", "not a template");
        writeBundle(inApp, bundleKey("effects/bullet"), writer);
        // The original goes once the bundle is written, so that any "Bullet" a test meets in the
        // scene was made by a pool.
        engine.destroyImmediate(bullet);
    }

    // Runs CreatePool to its end, a frame at a time; the handle of the ended routine.
    engine::RoutineHandle createPool(const std::string& name, std::int32_t size, const std::string& prefab) {
        engine::RoutineHandle routine = manager->startRoutine(manager->CreatePool(name, size, prefab));
        // The limit of ten frames, a third of a second on the virtual clock, makes a routine that
        // never ends fail the test instead of hanging it.
        for (int frame = 0; frame < 10 && !routine.finished(); ++frame) engine.step(1.0 / 30.0);
        EXPECT_TRUE(routine.finished()) << "CreatePool still runs after 10 frames";
        return routine;
    }
    static std::shared_ptr<GameObjectPool> yielded(const engine::RoutineHandle& routine) {
        // The pointer form of any_cast gives null when the value has another type or is empty,
        // where the reference form would throw. A routine that ended in an error therefore yields
        // a null pool here.
        const auto* pool = std::any_cast<std::shared_ptr<GameObjectPool>>(&routine.current());
        return pool ? *pool : nullptr;
    }
    // Calling this is not a pure read: it makes the root if there is none, so a check that no root
    // exists has to use boot->find instead.
    SceneObject& root() { return manager->PoolRootObject().sceneObject(); }

    // Position and rotation are compared in world space but scale locally. "Boot" is scaled by 2,
    // so a parked instance with local scale one still appears twice as large in the world.
    void expectParked(const SceneObject& instance) {
        EXPECT_EQ(instance.parent(), &root()) << instance.name();
        expectNear(instance.transform().position(), GameObjectPool::ParkingPosition, "world position");
        expectIdentity(instance.transform().rotation());
        EXPECT_EQ(instance.transform().localScale(), Vector3::one());
    }
    // Severity and text must match in the same message; a warning with the same words does not
    // count.
    bool errorLogged(const std::string& text) const {
        for (const auto& message : console.messages())
            if (message.severity == Severity::Error && message.text.find(text) != std::string::npos) return true;
        return false;
    }

    SceneObject* boot = nullptr;
    ObjectPoolManager* manager = nullptr;
};

TEST_F(ObjectPools, TheRootIsAChildMadeOnDemandAndMadeAgainOnceDestroyed) {
    EXPECT_EQ(ObjectPoolManager::state().Instance.get(), manager);
    // This has to run before the first call of root(), which would create the object it looks for.
    EXPECT_EQ(boot->find("ObjectPool"), nullptr) << "no root before first use";
    SceneObject& first = root();
    EXPECT_EQ(first.name(), "ObjectPool");
    EXPECT_EQ(first.parent(), boot);
    EXPECT_EQ(first.transform().localPosition(), Vector3::zero());
    EXPECT_EQ(first.transform().localScale(), Vector3::one());
    EXPECT_EQ(&root(), &first) << "kept while it lives";

    engine.destroyImmediate(&first);
    SceneObject& second = root();
    EXPECT_EQ(second.name(), "ObjectPool");
    // The first root is gone, so its reference may no longer be used; the child count shows that
    // exactly one new root took its place.
    EXPECT_EQ(boot->childCount(), 1u);
}

TEST_F(ObjectPools, CreatePoolParksItsInstancesAndGrowsOnDemand) {
    const engine::RoutineHandle routine = createPool("bullet", 3, "effects/bullet");
    const std::shared_ptr<GameObjectPool> pool = yielded(routine);
    ASSERT_NE(pool, nullptr) << "the routine's last value is the pool";
    EXPECT_EQ(manager->GetPool("bullet"), pool);
    EXPECT_TRUE(manager->IsExistPool("bullet"));
    EXPECT_FALSE(manager->IsExistPool("Bullet")) << "names are compared exactly";
    EXPECT_EQ(pool->poolName(), "bullet");
    EXPECT_EQ(pool->poolSize(), 3);

    ASSERT_EQ(root().childCount(), 3u);
    for (SceneObject* instance : root().children()) {
        EXPECT_EQ(instance->name(), "Bullet");
        EXPECT_NE(instance->find("Trail"), nullptr);
        EXPECT_FALSE(instance->activeSelf()) << "idle instances keep their active flag";
        expectParked(*instance);
    }

    // Gets 1 to 3 hand out the parked instances, and the root keeps its 3 children because a taken
    // instance stays under it. Get 4 finds nothing idle and makes a new instance, which raises the
    // count to 4.
    for (int get = 1; get <= 4; ++get) {
        SceneObject* taken = manager->Get("bullet");
        ASSERT_NE(taken, nullptr) << "Get " << get;
        EXPECT_TRUE(taken->activeSelf()) << "handed out active";
        EXPECT_EQ(root().childCount(), get < 4 ? 3u : 4u) << "the fourth Get makes a fourth instance";
    }
    EXPECT_EQ(pool->availableCount(), 0u);
    EXPECT_TRUE(console.matching("No object available").empty());
}

TEST_F(ObjectPools, TheLastInstanceReturnedIsTheFirstHandedOut) {
    createPool("bullet", 2, "effects/bullet");
    SceneObject* a = manager->Get("bullet");
    manager->Release("bullet", a);
    EXPECT_EQ(manager->Get("bullet"), a);

    // With a still out, the only idle instance left is the other of the two, so b must differ from
    // a.
    SceneObject* b = manager->Get("bullet");
    ASSERT_NE(b, a);
    // Moving a away first makes the parking check below meaningful: only Release can have brought
    // it back.
    a->transform().setPosition({1.0f, 1.0f, 1.0f});
    manager->Release("bullet", a);
    manager->Release("bullet", b);
    expectParked(*a);
    // Idle instances form a stack: a went in first and b on top of it, so b comes out first and
    // then a.
    EXPECT_EQ(manager->Get("bullet"), b);
    EXPECT_EQ(manager->Get("bullet"), a);

    // Instances handed out are not tracked: a double release parks one twice.
    manager->Release("bullet", a);
    // Nothing was idle before these two calls, so the stack now holds a twice. The next two Gets
    // both return it, and since the stack never ran dry, the root still has 2 children.
    manager->Release("bullet", a);
    EXPECT_EQ(manager->Get("bullet"), a);
    EXPECT_EQ(manager->Get("bullet"), a);
    EXPECT_EQ(root().childCount(), 2u);
}

TEST_F(ObjectPools, WrongNamesAndPoolsAreLoggedAndChangeNothing) {
    const auto bullets = yielded(createPool("bullet", 1, "effects/bullet"));
    const auto sparks = yielded(createPool("spark", 1, "effects/bullet"));
    ASSERT_TRUE(bullets && sparks);
    SceneObject* bullet = manager->Get("bullet");
    bullet->transform().setPosition({7.0f, 8.0f, 9.0f});
    console.clear();

    // Both pools use the same template, so only the name passed in tells them apart: "bullet" does
    // not match the pool "spark", and the object is neither parked nor added.
    sparks->ReturnObjectToPool("bullet", bullet);
    const auto wrongPool = console.matching("Trying to add object to incorrect pool");
    ASSERT_EQ(wrongPool.size(), 1u);
    EXPECT_EQ(wrongPool.front().text, "Trying to add object to incorrect pool spark ");
    EXPECT_EQ(wrongPool.front().severity, Severity::Error);
    expectNear(bullet->transform().position(), {7.0f, 8.0f, 9.0f}, "left where it was");
    EXPECT_EQ(sparks->availableCount(), 1u);
    EXPECT_EQ(bullets->availableCount(), 0u);

    EXPECT_EQ(manager->Get("laser"), nullptr);
    manager->Release("laser", bullet);
    const auto messages = console.messages();
    // The console was not cleared after the wrong-pool error, so that message is at index 0. An
    // unknown name is an error for Get but just a warning for Release.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].text, "Invalid pool name specified: laser");
    EXPECT_EQ(messages[1].severity, Severity::Error);
    EXPECT_EQ(messages[2].text, "No pool available with name: laser");
    EXPECT_EQ(messages[2].severity, Severity::Warning);
    EXPECT_EQ(bullets->availableCount(), 0u);

    // The exception must come before the pool changes; otherwise a later Get could hand out the
    // null.
    EXPECT_THROW(manager->Release("bullet", nullptr), std::invalid_argument);
    EXPECT_EQ(bullets->availableCount(), 0u);
}

TEST_F(ObjectPools, ADestroyedIdleInstanceIsHandedOutAsNullWithAWarning) {
    createPool("bullet", 1, "effects/bullet");
    // The pool still holds its entry for the destroyed object. The first Get uses up that dead
    // entry and returns null; the second finds the pool empty and makes a fresh instance.
    engine.destroyImmediate(root().child(0));
    console.clear();
    EXPECT_EQ(manager->Get("bullet"), nullptr);
    const auto warnings = console.matching("No object available in pool. Consider setting fixedSize to false.: bullet");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().severity, Severity::Warning);
    EXPECT_NE(manager->Get("bullet"), nullptr) << "the empty pool grows again";
}

TEST_F(ObjectPools, ASecondPoolOfOneNameReplacesTheFirstAndOrphansItsInstances) {
    const auto first = yielded(createPool("bullet", 2, "effects/bullet"));
    const auto second = yielded(createPool("bullet", 2, "effects/bullet"));
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    EXPECT_EQ(manager->GetPool("bullet"), second);
    EXPECT_EQ(root().childCount(), 4u) << "the first pool's idle instances stay under the root";

    // Children keep the order in which they were made, so the first two belong to the replaced
    // pool.
    const std::vector<SceneObject*> orphans = {root().child(0), root().child(1)};
    // Two Gets use up the second pool's own instances and the third makes a new one, which takes
    // the root from 4 children to 5. The orphans are never reused, although they sit idle under
    // the same root.
    for (int get = 0; get < 3; ++get) {
        SceneObject* taken = manager->Get("bullet");
        EXPECT_NE(taken, orphans[0]);
        EXPECT_NE(taken, orphans[1]);
    }
    EXPECT_EQ(root().childCount(), 5u);
}

struct BrokenTemplate {
    const char* prefab;
    std::int32_t size;
    const char* error;  // in the routine's console error
    // GoogleTest finds this friend by argument-dependent lookup and prints a failing case as, for
    // example, "effects/rocket x3" instead of raw bytes.
    friend void PrintTo(const BrokenTemplate& c, std::ostream* out) { *out << c.prefab << " x" << c.size; }
};

class ObjectPoolsBrokenTemplate : public ObjectPools, public ::testing::WithParamInterface<BrokenTemplate> {};

TEST_P(ObjectPoolsBrokenTemplate, EndsTheRoutineWithAnError) {
    const BrokenTemplate& c = GetParam();
    const engine::RoutineHandle routine = createPool("bullet", c.size, c.prefab);
    EXPECT_TRUE(errorLogged(c.error)) << "expected an error mentioning: " << c.error;
    // The pool must not be registered when creation fails, so that a later Get reports an unknown
    // name instead of using a half-built pool.
    EXPECT_FALSE(manager->IsExistPool("bullet"));
    EXPECT_EQ(yielded(routine), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ObjectPoolsBrokenTemplate,
    ::testing::Values(BrokenTemplate{"effects/rocket", 3, "no template was loaded"},
                      // Cached as given, looked up lower-cased: nothing is found.
                      BrokenTemplate{"Effects/Bullet", 3, "no template was loaded"},
                      BrokenTemplate{"effects/readme", 1, "is not a scene-object template"}));

TEST_F(ObjectPools, AMissingTemplateWithSizeZeroFailsOnTheFirstGet) {
    // With size 0 no instance is needed at creation, so the missing template goes unnoticed and
    // the pool is registered. The first Get has to make an instance and throws there, whereas the
    // same template with size 3 already ends the routine.
    createPool("bullet", 0, "effects/rocket");
    ASSERT_TRUE(manager->IsExistPool("bullet"));
    EXPECT_TRUE(root().children().empty());
    EXPECT_THROW(manager->Get("bullet"), std::runtime_error);
}

TEST_F(ObjectPools, ARoutineStartedAfterItsManagerIsDestroyedEndsWithAnError) {
    Host* host = engine.createObject("host")->addComponent<Host>();
    // The routine is created while the manager lives but started only after its destruction, so
    // its body has to check for the manager before using it.
    engine::Routine routine = manager->CreatePool("bullet", 1, "effects/bullet");
    engine.destroyImmediate(manager);
    const engine::RoutineHandle handle = host->startRoutine(std::move(routine));
    // No engine step runs in between: the routine notices the missing manager and ends within
    // startRoutine itself.
    EXPECT_TRUE(handle.finished());
    EXPECT_TRUE(errorLogged("the pool manager was destroyed"));
    EXPECT_EQ(boot->find("ObjectPool"), nullptr);
}

}  // namespace
