// AudioPoolTest — the bounded pool: argument checks, oldest-first hand-out,
// the keep limit of maxPool + 1, and dead engine handles skipped.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "audio/AudioPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using KSFramework::AudioPool;

namespace {

TEST(AudioPool, NullActionsAreArgumentErrorsNamingThem) {
    const std::function<int()> none;
    const auto make = [] { return 1; };
    const auto drop = [](int) {};
    // Both actions are checked while the pool is constructed, and the exception text is the bare
    // name of the bad argument. FAIL() marks the case where the constructor returned normally.
    try {
        AudioPool<int> pool(none, drop, 5);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "objectGenerator");
    }
    try {
        AudioPool<int> pool(make, std::function<void(int)>(), 5);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "objectDestroy");
    }
}

TEST(AudioPool, HandsOutTheOldestAndKeepsOneMoreThanItsLimit) {
    int made = 0;
    std::vector<int> destroyed;
    // The generator yields 100, then 101, so made objects can't be mistaken for the items 1 to 5
    // put in below.
    AudioPool<int> pool([&made] { return 100 + made++; }, [&destroyed](int item) { destroyed.push_back(item); }, 2);
    EXPECT_EQ(pool.GetObject(), 100);
    for (int item : {1, 2, 3, 4, 5}) pool.PutObject(item);
    // A limit of 2 keeps three idle items: 1, 2 and 3 stay, while 4 and 5 go to the destroy action
    // in the order they came.
    EXPECT_EQ(pool.Count(), 3u);
    EXPECT_EQ(destroyed, (std::vector<int>{4, 5}));
    EXPECT_EQ(pool.GetObject(), 1);
    EXPECT_EQ(pool.GetObject(), 2);
    EXPECT_EQ(pool.GetObject(), 3);
    // The pool is empty again, so the generator runs a second time.
    EXPECT_EQ(pool.GetObject(), 101);
}

TEST(AudioPool, SkipsObjectsThatDiedWhileIdle) {
    engine::Engine engine;
    auto* a = engine.createObject("a");
    auto* b = engine.createObject("b");
    auto* fresh = engine.createObject("fresh");
    AudioPool<engine::Ref<engine::SceneObject>> pool([fresh] { return engine::Ref<engine::SceneObject>(fresh); },
                                                     [](engine::Ref<engine::SceneObject>) {}, 5);
    pool.PutObject(engine::Ref<engine::SceneObject>(a));
    pool.PutObject(engine::Ref<engine::SceneObject>(b));
    engine.destroyImmediate(a);
    EXPECT_EQ(pool.GetObject().get(), b);
    engine.destroyImmediate(b);
    // The handle put back already points to a destroyed object, so nothing usable is idle and the
    // generator's object is returned.
    pool.PutObject(engine::Ref<engine::SceneObject>(b));
    EXPECT_EQ(pool.GetObject().get(), fresh);
}

}  // namespace
