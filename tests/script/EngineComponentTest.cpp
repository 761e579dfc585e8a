// EngineComponentTest — StartCoroutine and StopCoroutine, which every
// component class inherits from Engine.Component.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"
#include "script/ComponentGlue.h"

namespace {

// A component class of the host and the routines it hands to scripts.
class Counter : public engine::Component {
public:
    // Shared by all instances and kept between tests, hence the reset in SetUp.
    static inline int steps = 0;
    // Counts one step per frame, for good.
    static engine::Routine Count() {
        for (;;) {
            // Counted before the yield, so the part that runs at the start already adds one.
            ++steps;
            co_yield {};
        }
    }
};

class EngineComponentGlue : public ::testing::Test {
protected:
    void SetUp() override {
        Counter::steps = 0;
        KSFramework::RegisterComponentGlue(env);
        // Registered after the component glue, because StartCoroutine and StopCoroutine reach this
        // class through its base, engine::Component.
        lua::Class<Counter>(env, "KSFramework.Counter").base<engine::Component>().staticMethod("Count", &Counter::Count);
        env.globals().set("counter", lua::Value(counter));
    }

    engine::Engine engine;
    lua::Env env;
    // The initialiser uses the engine, so this member has to stay declared after it. The engine
    // owns the component; this is a plain pointer.
    Counter* counter = engine.createObject("counter")->addComponent<Counter>();
};

TEST_F(EngineComponentGlue, ARoutineStartedFromLuaRunsEachFrameUntilStopped) {
    env.run("running = counter:StartCoroutine(KSFramework.Counter.Count())", "chunk");
    EXPECT_EQ(Counter::steps, 1) << "the first step runs at once";
    engine.step(0.1);
    engine.step(0.1);
    // One step at the start and one for each of the two frames: 1 + 1 + 1 = 3.
    EXPECT_EQ(Counter::steps, 3);

    env.run("counter:StopCoroutine(running)", "chunk");
    engine.step(0.1);
    EXPECT_EQ(Counter::steps, 3);
}

TEST_F(EngineComponentGlue, ARoutineStartsOnceAndEndsWithItsComponent) {
    env.run("routine = KSFramework.Counter.Count() counter:StartCoroutine(routine)", "chunk");
    // A routine that has been started cannot be started again. The refusal comes before any of its
    // code runs, so the count stays at 1.
    EXPECT_THROW(env.run("counter:StartCoroutine(routine)", "chunk"), lua::Error);
    EXPECT_EQ(Counter::steps, 1);

    // Nobody stops the routine here; destroying its component is enough to keep the next frame
    // from resuming it.
    engine.destroyImmediate(counter);
    engine.step(0.1);
    EXPECT_EQ(Counter::steps, 1);
}

}  // namespace
