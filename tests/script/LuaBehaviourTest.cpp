// LuaBehaviourTest — binding scripts to scene objects, the forwarded
// life-cycle calls in frame order, the registries and DisposeLuaTable.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "platform/lua/Error.h"

namespace {

using KSFramework::LuaBehaviour;
using ::testing::ElementsAre;

// The helpers look into BehaviourList, which maps a scene object to a behaviour. It is separate
// from Behaviours, which maps a name to one.
class LuaBehaviourTest : public ScriptFixture {
protected:
    engine::SceneObject* object(const std::string& name = "host") { return engine.createObject(name); }
    static std::size_t listed() { return LuaBehaviour::state().BehaviourList->size(); }
    // Keys are compared by address, and null means that the object has no entry.
    static LuaBehaviour* listedFor(engine::SceneObject* object) {
        for (const auto& [key, behaviour] : *LuaBehaviour::state().BehaviourList)
            if (key.get() == object) return behaviour.get();
        return nullptr;
    }
};

// AddLuaComponent does the whole binding before it returns: the script's New makes the instance
// table, Awake runs, and the object is listed. No frame is needed.
TEST_F(LuaBehaviourTest, BindingBuildsTheInstanceTableAndCallsAwakeWithTheBehaviour) {
    engine::SceneObject* host = object();
    LuaBehaviour* behaviour = LuaBehaviour::AddLuaComponent(host, "probe");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->LuaPath, "probe");
    EXPECT_THAT(calls(), ElementsAre("New", "Awake true"));
    EXPECT_EQ(listedFor(host), behaviour);
}

// A behaviour is identified by its object and path together. A repeated call is a lookup, so New
// and Awake do not run again.
TEST_F(LuaBehaviourTest, TheSamePathTwiceReturnsTheFirstBehaviour) {
    engine::SceneObject* host = object();
    LuaBehaviour* first = LuaBehaviour::AddLuaComponent(host, "probe");
    LuaBehaviour* second = LuaBehaviour::AddLuaComponent(host, "probe");
    EXPECT_EQ(first, second);
    EXPECT_EQ(host->getComponents<LuaBehaviour>().size(), 1u);
    EXPECT_THAT(calls(), ElementsAre("New", "Awake true")) << "no second instance table";
}

// BehaviourList has one entry per object, so binding a second script replaces the first there.
// Both components stay on the object, and a lookup by path still finds the replaced one.
TEST_F(LuaBehaviourTest, TwoPathsGiveTwoBehavioursButTheListKeepsTheLast) {
    engine::SceneObject* host = object();
    LuaBehaviour* probe = LuaBehaviour::AddLuaComponent(host, "probe");
    LuaBehaviour* other = LuaBehaviour::AddLuaComponent(host, "other");
    EXPECT_NE(probe, other);
    EXPECT_EQ(host->getComponents<LuaBehaviour>().size(), 2u);
    EXPECT_EQ(listed(), 1u);
    EXPECT_EQ(listedFor(host), other);
    EXPECT_EQ(LuaBehaviour::AddLuaComponent(host, "probe"), probe) << "the first match on the object is returned";
}

TEST_F(LuaBehaviourTest, ABehaviourWithoutAPathNeverCallsLua) {
    engine::SceneObject* host = object();
    // With a path, the creation step would require the module "" and fail.
    LuaBehaviour* plain = host->addComponent<LuaBehaviour>();
    // Focus loss and Escape are both pending when the frames run, so each step that could call Lua
    // has a reason to do so.
    engine.setFocus(false);
    engine.pressKey(engine::EscapeKey);
    frame();
    frame();
    for (const base::ConsoleMessage& message : console.messages())
        EXPECT_NE(message.severity, base::Severity::Error) << message.text;
    EXPECT_TRUE(plain->isFocused) << "the update steps do nothing, not even the focus poll";
    EXPECT_EQ(listed(), 0u);
}

// Start must come before everything else in the first frame, fixed steps included, and must not be
// repeated in the second.
TEST_F(LuaBehaviourTest, TheLifeCycleReachesLuaInFrameOrder) {
    LuaBehaviour::AddLuaComponent(object(), "probe");
    clearCalls();
    frame();
    // One fixed step per frame of 1/30 s at the default fixed step of 1/50 s
    // or less; only the order within the frame matters here.
    std::vector<std::string> first = calls();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "Start");
    const auto update = std::find(first.begin(), first.end(), "Update");
    const auto late = std::find(first.begin(), first.end(), "LateUpdate");
    ASSERT_NE(update, first.end());
    ASSERT_NE(late, first.end());
    EXPECT_LT(update, late);
    EXPECT_EQ(std::count(first.begin(), first.end(), "Start"), 1);

    clearCalls();
    frame();
    const std::vector<std::string> second = calls();
    EXPECT_EQ(std::count(second.begin(), second.end(), "Start"), 0);
    EXPECT_EQ(std::count(second.begin(), second.end(), "Update"), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), "LateUpdate"), 1);
    // A lower bound only, since the number of fixed steps in a frame depends on the time
    // accumulated so far.
    EXPECT_GE(std::count(second.begin(), second.end(), "FixedUpdate"), 1);
}

// Focus reaches Lua by two routes. setFocus notifies at once, and the next frame's update compares
// the engine's focus with isFocused, calls again and stores the new value. A script therefore
// hears of each change twice and must tolerate that.
TEST_F(LuaBehaviourTest, AFocusChangeIsReportedByTheEngineAndAgainByThePoll) {
    LuaBehaviour* behaviour = LuaBehaviour::AddLuaComponent(object(), "probe");
    frame();
    clearCalls();
    engine.setFocus(false);
    EXPECT_THAT(calls(), ElementsAre("Focus false")) << "the engine's notification";
    EXPECT_TRUE(behaviour->isFocused) << "the notification leaves isFocused alone";
    frame();
    const std::vector<std::string> afterFrame = calls();
    // The calls were not cleared after setFocus, so the two are one from the notification and one
    // from the poll.
    EXPECT_EQ(std::count(afterFrame.begin(), afterFrame.end(), "Focus false"), 2) << "the poll calls again";
    EXPECT_FALSE(behaviour->isFocused);

    clearCalls();
    frame();
    const std::vector<std::string> quiet = calls();
    // The poll has stored the new state by now, so it finds nothing to report.
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "Focus false"), 0) << "no change, no call";
}

TEST_F(LuaBehaviourTest, KeyEscapeComesAfterUpdateAndTheFocusPollInThatFrame) {
    LuaBehaviour::AddLuaComponent(object(), "probe");
    frame();
    // The focus changes before the calls are cleared, which drops the engine's own notification.
    // The "Focus false" expected below can only come from the poll.
    engine.setFocus(false);
    clearCalls();
    engine.pressKey(engine::EscapeKey);
    frame();
    std::vector<std::string> inFrame = calls();
    // The number of fixed steps may vary, so they are removed before the exact sequence is
    // compared.
    std::erase(inFrame, "FixedUpdate");
    EXPECT_THAT(inFrame, ElementsAre("Update", "Focus false", "KeyEscape", "LateUpdate"));

    clearCalls();
    frame();
    const std::vector<std::string> next = calls();
    EXPECT_EQ(std::count(next.begin(), next.end(), "KeyEscape"), 0) << "only in the frame the key went down";
}

// Pause has no counterpart to the focus poll here: each change arrives once, at once, without a
// frame.
TEST_F(LuaBehaviourTest, PauseChangesReachLua) {
    LuaBehaviour::AddLuaComponent(object(), "probe");
    clearCalls();
    engine.setPaused(true);
    engine.setPaused(false);
    EXPECT_THAT(calls(), ElementsAre("Pause true", "Pause false"));
}

// The recorded call says "table" here, but "nil" when DisposeLuaTable is the cause, so a script's
// OnDestroy has to cope with both.
TEST_F(LuaBehaviourTest, DestroyingABehaviourLogsAndCallsOnDestroyWithItsTable) {
    LuaBehaviour* behaviour = LuaBehaviour::AddLuaComponent(object(), "probe");
    clearCalls();
    engine.destroyImmediate(behaviour);
    EXPECT_THAT(calls(), ElementsAre("OnDestroy table true"));
    EXPECT_EQ(console.count("LuaBehaviour OnDestroy: probe"), 1u);
    // The entry remains although its behaviour is gone; DisposeLuaTable is what empties the list.
    EXPECT_EQ(listed(), 1u) << "destruction leaves the registries alone";
}

TEST_F(LuaBehaviourTest, DisposeLuaTableDisposesDestroysAndEmptiesTheList) {
    engine::SceneObject* a = object("a");
    engine::SceneObject* b = object("b");
    // A Ref turns false once its object is destroyed, so it can be tested after the disposal, when
    // a raw pointer would dangle.
    engine::Ref<LuaBehaviour> first = LuaBehaviour::AddLuaComponent(a, "probe");
    engine::Ref<LuaBehaviour> second = LuaBehaviour::AddLuaComponent(b, "probe");
    clearCalls();
    LuaBehaviour::DisposeLuaTable();
    EXPECT_THAT(calls(), ElementsAre("OnDestroy nil true", "OnDestroy nil true"));
    EXPECT_EQ(listed(), 0u);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // Only the behaviours are destroyed; the scene objects that carried them live on and can still
    // be asked.
    EXPECT_TRUE(a->getComponents<LuaBehaviour>().empty());
    EXPECT_TRUE(b->getComponents<LuaBehaviour>().empty());
}

// An error in one handler must not stop the disposal. The remaining behaviour still gets its
// OnDestroy, both components are destroyed and the list is emptied before the error reaches the
// caller.
TEST_F(LuaBehaviourTest, DisposeLuaTableFinishesWhenAnOnDestroyFails) {
    engine::Ref<LuaBehaviour> failing = LuaBehaviour::AddLuaComponent(object("a"), "failing");
    engine::Ref<LuaBehaviour> probe = LuaBehaviour::AddLuaComponent(object("b"), "probe");
    clearCalls();
    // Caught by hand and not with EXPECT_THROW, because the message has to name the handler that
    // failed.
    try {
        LuaBehaviour::DisposeLuaTable();
        FAIL() << "no error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("failing OnDestroy"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(failing);
    EXPECT_FALSE(probe);
    EXPECT_THAT(calls(), ElementsAre("OnDestroy nil true"));
    EXPECT_EQ(listed(), 0u);
}

// Only one exception can leave DisposeLuaTable. The error of the behaviour bound first is thrown,
// and the later one goes to the console so that it is not lost.
TEST_F(LuaBehaviourTest, OfTwoFailingOnDestroysTheFirstBoundPropagatesAndTheOtherIsLogged) {
    // This script has neither Awake nor the frame functions, and binding it still works: those
    // functions are optional.
    writeScript("failingtoo.lua",
                "local M = {} M.__index = M\n"
                "function M.New() return setmetatable({}, M) end\n"
                "function M:OnDestroy() error('the second handler broke') end\n"
                "return M\n");
    // Bound in the order the objects were made, and in the reverse order:
    // the order of binding decides, not where the objects lie in memory.
    for (const bool reversed : {false, true}) {
        engine::SceneObject* made[] = {object("a"), object("b")};
        // Swapping the objects while the scripts keep their order separates binding order from
        // creation order. "failing" is bound first in both rounds, so both expect the same error.
        if (reversed) std::swap(made[0], made[1]);
        LuaBehaviour::AddLuaComponent(made[0], "failing");
        LuaBehaviour::AddLuaComponent(made[1], "failingtoo");
        // Drops what binding and the previous round logged, so the errors counted below belong to
        // this disposal.
        console.clear();
        try {
            LuaBehaviour::DisposeLuaTable();
            // ADD_FAILURE records the failure without leaving the test, so the reversed round
            // still runs.
            ADD_FAILURE() << "no error, reversed " << reversed;
        } catch (const lua::Error& error) {
            EXPECT_NE(std::string(error.what()).find("failing OnDestroy"), std::string::npos)
                << "reversed " << reversed << ": " << error.what();
        }
        std::vector<std::string> errors;
        for (const base::ConsoleMessage& message : console.messages())
            if (message.severity == base::Severity::Error) errors.push_back(message.text);
        ASSERT_EQ(errors.size(), 1u) << "reversed " << reversed;
        EXPECT_NE(errors[0].find("\"OnDestroy\" of LuaBehaviour \"failingtoo\" failed"), std::string::npos)
            << errors[0];
        EXPECT_NE(errors[0].find("the second handler broke"), std::string::npos) << errors[0];
        // The logged error keeps its Lua stack, since no caller will ever see it as an exception.
        EXPECT_NE(errors[0].find("stack traceback:"), std::string::npos) << errors[0];
        EXPECT_EQ(listed(), 0u);
    }
}

// The list does not follow the life of its keys. After the host is destroyed, C++ still counts one
// entry while iteration from Lua skips it, so the size and what a script can walk through may
// differ.
TEST_F(LuaBehaviourTest, AnEntryOfADestroyedObjectStaysUntilDisposeLuaTable) {
    engine::SceneObject* host = object();
    LuaBehaviour::AddLuaComponent(host, "probe");
    engine.destroyImmediate(host);
    EXPECT_EQ(listed(), 1u);
    EXPECT_TRUE(eval("for object in pairs(KSFramework.LuaBehaviour.BehaviourList) do return false end return true")
                    .asBoolean())
        << "a destroyed key is not handed to scripts";
    // The disposal has to get past an entry whose object and behaviour are both already destroyed.
    EXPECT_NO_THROW(LuaBehaviour::DisposeLuaTable());
    EXPECT_EQ(listed(), 0u);
}

// The component is attached before the script's New runs, so a failure leaves it on the object but
// not in the list. A caller that catches the error still has that component on its hands.
TEST_F(LuaBehaviourTest, ANewWithoutATableFailsAndLeavesTheComponentWithoutFunctions) {
    engine::SceneObject* host = object();
    EXPECT_THROW(LuaBehaviour::AddLuaComponent(host, "notable"), std::runtime_error);
    ASSERT_EQ(host->getComponents<LuaBehaviour>().size(), 1u);
    EXPECT_EQ(listed(), 0u);
    EXPECT_THROW(LuaBehaviour::AddLuaComponent(object("other"), "badawake"), std::runtime_error);
    // The leftovers of both failed bindings take part in the frame and must do nothing there.
    EXPECT_NO_THROW(frame());
}

// Removing an unknown name is silently accepted, but looking one up throws, so callers cannot use
// GetBehaviour to probe for a name.
TEST_F(LuaBehaviourTest, TheNameRegistry) {
    EXPECT_NO_THROW(LuaBehaviour::RemoveBehaviour("prefabs/unknown"));
    EXPECT_THROW(LuaBehaviour::GetBehaviour("prefabs/unknown"), std::out_of_range);
    LuaBehaviour* behaviour = LuaBehaviour::AddLuaComponent(object(), "probe");
    // AddLuaComponent fills BehaviourList only. The name is entered by hand here, a step that
    // Create performs itself.
    LuaBehaviour::state().Behaviours->emplace("prefabs/probe", behaviour);
    EXPECT_EQ(LuaBehaviour::GetBehaviour("prefabs/probe"), behaviour);
    LuaBehaviour::RemoveBehaviour("prefabs/probe");
    EXPECT_THROW(LuaBehaviour::GetBehaviour("prefabs/probe"), std::out_of_range);
}

TEST_F(LuaBehaviourTest, TheGlueFromLua) {
    engine::SceneObject* host = object();
    env().globals().set("host", lua::Value(host));
    // The checks made inside the script surface as lua::Error; catching it puts the script's own
    // message into the test report.
    try {
        EXPECT_TRUE(module().CallScript("glue/behaviour").asBoolean());
    } catch (const lua::Error& error) {
        FAIL() << error.what();
    }
    EXPECT_TRUE(host->getComponents<LuaBehaviour>().empty()) << "DisposeLuaTable from Lua destroyed it";
    // The registry is held through a pointer that can be empty, so it is asserted before it is
    // used below.
    ASSERT_TRUE(LuaBehaviour::state().Behaviours);
    EXPECT_EQ(LuaBehaviour::state().Behaviours->size(), 1u);
    EXPECT_TRUE(LuaBehaviour::state().Behaviours->contains("prefabs/replaced")) << "the script's replacement is the host's";

    // Assigning nil from Lua takes the registry away from C++ as well. A lookup then reports
    // std::logic_error and does not follow the empty pointer.
    eval("KSFramework.LuaBehaviour.Behaviours = nil");
    EXPECT_THROW(LuaBehaviour::GetBehaviour("prefabs/replaced"), std::logic_error);
}

}  // namespace
