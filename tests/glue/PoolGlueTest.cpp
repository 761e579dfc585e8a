// PoolGlueTest — the pool classes and Converter, reached by name from Lua.
#include <gtest/gtest.h>

#include "GlueFixture.h"
#include "boot/ScriptApi.h"
#include "platform/engine/SceneObject.h"
#include "pools/ObjectPoolManager.h"

namespace {

// Registers the whole script API, gives Lua a pool manager and an object to pool as globals, then
// runs pools.lua and expects exactly one console message about the invalid pool name "heroes".
class PoolGlue : public GlueFixture {
protected:
    void SetUp() override {
        KSFramework::ScriptApi::RegisterAll(env);
        setGlobal("manager", lua::Value(engine.createObject("Boot")->addComponent<KSFramework::ObjectPoolManager>()));
        setGlobal("item", lua::Value(engine.createObject("item")));
    }
};

TEST_F(PoolGlue, EveryPoolClassWorksFromLua) {
    runFixture("pools.lua");
    EXPECT_EQ(console.count("Invalid pool name specified: heroes"), 1u);
    EXPECT_EQ(console.count("Internal error. Trying to destroy object that is already released to pool."), 1u);
}

}  // namespace
