// BehaviourFrameTest — the per-frame calls of behaviours as a running game
// sees them: in the order of registration (among themselves and with the
// engine's other components), with behaviours destroyed, added, deactivated
// or reactivated during a pass, with a failing "Update" among them, and the
// focus poll after whatever wrote isFocused last.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "ScriptFixture.h"

namespace {

using KSFramework::LuaBehaviour;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A behaviour script that records each step as "<name>.<step>" in the
// global list "calls" and then runs hooks["<name>.<step>"] when a test set one.
std::string taggedScript(const std::string& name) {
    // Every script loaded this way shares the same two globals, because "calls or {}" and "hooks
    // or {}" keep a table that already exists. A hook is looked up at each step, so a test can set
    // it after the script is bound. The step is recorded before its hook runs, so a hook that
    // raises an error still leaves its entry in "calls". The name is pasted between single quotes
    // in Lua and so must not hold a quote or a backslash.
    return "local name = '" + name + R"lua('
calls = calls or {}
hooks = hooks or {}
local function record(step)
    calls[#calls + 1] = name .. '.' .. step
    local hook = hooks[name .. '.' .. step]
    if hook then hook() end
end
local M = {}
M.__index = M
function M.New() return setmetatable({}, M) end
function M:Awake() record('Awake') end
function M:Start() record('Start') end
function M:Update() record('Update') end
function M:LateUpdate() record('LateUpdate') end
function M:FixedUpdate() record('FixedUpdate') end
function M:OnApplicationFocus(focus) record('Focus ' .. tostring(focus)) end
return M
)lua";
}

// An engine component of another kind with an update of its own, recorded
// in the same list.
class Recorder : public engine::Component {
protected:
    // Writing through the Lua environment puts this host-side update in the same list as the
    // script steps, so one comparison shows how the two kinds interleave.
    void update() override { KSFramework::LuaModule::Instance().luaEnv()->run("calls[#calls + 1] = 'recorder.Update'", "recorder"); }
};

// Supplies four recording scripts, "a" to "d", and turns one frame into a list of names that a
// test can compare whole.
class BehaviourFrameTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        for (const char* name : {"a", "b", "c", "d"}) writeScript(std::string(name) + ".lua", taggedScript(name));
        // Both tables exist before a script is loaded, so hooks can be set and the Recorder can
        // append whatever has been bound so far.
        eval("calls = {} hooks = {}");
    }

    // Without a host, the behaviour gets a new object named after its script. Passing one host
    // twice puts two behaviours on the same object, which separates the order of registration from
    // the order of the objects.
    LuaBehaviour* bind(const std::string& path, engine::SceneObject* host = nullptr) {
        return LuaBehaviour::AddLuaComponent(host ? host : engine.createObject(path), path);
    }
    // A Lua global function that runs `action`, for hooks that need the host.
    void hostFunction(const char* name, std::function<void()>& action) {
        lua_State* L = env().state();
        // Lua keeps just the address of the function object, not a copy. The caller's
        // std::function must therefore outlive every call of the global; the non-const reference
        // parameter keeps a temporary from being passed.
        lua_pushlightuserdata(L, &action);
        lua_pushcclosure(
            L,
            [](lua_State* L) {
                (*static_cast<std::function<void()>*>(lua_touserdata(L, lua_upvalueindex(1))))();
                // The number of results handed back to Lua: the global returns nothing.
                return 0;
            },
            1);
        // Pops the closure, so the Lua stack is as high as it was before the call.
        lua_setglobal(L, name);
    }
    // The calls of one frame, fixed steps left out unless asked for.
    std::vector<std::string> frameCalls(bool withFixedSteps = false) {
        // Emptying the list first drops what binding or earlier frames recorded, such as "Awake",
        // so that the result covers exactly one frame.
        clearCalls();
        frame();
        std::vector<std::string> recorded = calls();
        // Expected lists need not depend on how many fixed steps fall into a frame. The suffix
        // includes the dot, so "a.FixedUpdate" is removed while "a.Update" stays.
        if (!withFixedSteps)
            std::erase_if(recorded, [](const std::string& call) { return call.ends_with(".FixedUpdate"); });
        return recorded;
    }
};

TEST_F(BehaviourFrameTest, CallsComeInTheOrderOfRegistrationWithTheEngineComponentsBetween) {
    engine::SceneObject* first = engine.createObject("first");
    LuaBehaviour* a = bind("a", first);
    // Registered between "a" and "b", though those two share one object. Its update is expected
    // between theirs, which would fail if calls were grouped by object or by kind of component.
    engine.createObject("recorder")->addComponent<Recorder>();
    bind("b", first);  // a later registration on an earlier object comes later
    bind("c");
    // This frame uses up the "Start" calls, so the next list holds per-frame steps only.
    frame();
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "recorder.Update", "b.Update", "c.Update", "a.LateUpdate",
                                          "b.LateUpdate", "c.LateUpdate"));

    // The new behaviour goes on the same object right after the first one is removed. It must not
    // inherit the freed place: "d" is expected after "c", at the end of both passes.
    engine.destroyImmediate(a);
    bind("d", first);
    // "d.Start" comes ahead of the whole update pass, even though "d" itself is updated last.
    EXPECT_THAT(frameCalls(), ElementsAre("d.Start", "recorder.Update", "b.Update", "c.Update", "d.Update",
                                          "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
    EXPECT_THAT(frameCalls(), ElementsAre("recorder.Update", "b.Update", "c.Update", "d.Update", "b.LateUpdate",
                                          "c.LateUpdate", "d.LateUpdate"))
        << "the order holds once the destroyed one's slot is gone";
}

// One way to destroy "b" from inside the "Update" of "a", with the calls expected in that very
// frame. The plain function pointer suffices because the lambdas passed in capture nothing.
struct Destruction {
    const char* name;
    void (*destroy)(engine::Engine&, LuaBehaviour&);
    std::vector<std::string> sameFrame;
};

// WithParamInterface adds only the parameter, since the fixture already brings the test base
// class.
class DestroyedDuringAnUpdate : public BehaviourFrameTest, public ::testing::WithParamInterface<Destruction> {};

TEST_P(DestroyedDuringAnUpdate, IsCalledAsTheEngineSaysAndNeverAfterThatFrame) {
    bind("a");
    LuaBehaviour* b = bind("b");
    bind("c");
    frame();
    // Kept in a local variable because hostFunction stores its address; it has to live until the
    // last frame of the test.
    std::function<void()> destroyB = [&] { GetParam().destroy(engine, *b); };
    hostFunction("destroyB", destroyB);
    // The hook removes itself before it calls the host. Left in place, it would run again in the
    // second frame and use the reference to "b" after its destruction.
    eval("hooks['a.Update'] = function() hooks['a.Update'] = nil destroyB() end");

    EXPECT_THAT(frameCalls(), ElementsAreArray(GetParam().sameFrame));
    // The same for each way of destruction: one frame later "b" has no calls left, and its
    // neighbours keep their order.
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DestroyedDuringAnUpdate,
    ::testing::Values(
        Destruction{"BehaviourNow", [](engine::Engine& e, LuaBehaviour& b) { e.destroyImmediate(&b); },
                    {"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
        Destruction{"ObjectNow", [](engine::Engine& e, LuaBehaviour& b) { e.destroyImmediate(b.sceneObject()); },
                    {"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
        // Destruction at the end of the frame leaves this frame's calls.
        Destruction{"ObjectAtFrameEnd", [](engine::Engine& e, LuaBehaviour& b) { e.destroy(b.sceneObject()); },
                    {"a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The step of "a" in which "c" is added, and the calls expected in that frame and in the following
// one.
struct Addition {
    const char* name;
    const char* step;  // of "a", in which "c" is added
    std::vector<std::string> thatFrame;
    std::vector<std::string> nextFrame;
};

class AddedDuringAPass : public BehaviourFrameTest, public ::testing::WithParamInterface<Addition> {};

TEST_P(AddedDuringAPass, StartsAsTheEngineLifeCycleSays) {
    bind("a");
    frame();
    // The object is made beforehand, so the hook does nothing but add the component.
    env().globals().set("spare", lua::Value(engine.createObject("spare")));
    // For the step "Update" this sets hooks['a.Update']. Clearing the entry first keeps "c" from
    // being added again when the step recurs, which for "FixedUpdate" could be within the same
    // frame.
    eval(std::string("local step = 'a.") + GetParam().step +
         "' hooks[step] = function() hooks[step] = nil KSFramework.LuaBehaviour.AddLuaComponent(spare, 'c') end");

    EXPECT_THAT(frameCalls(), ElementsAreArray(GetParam().thatFrame));
    EXPECT_THAT(frameCalls(), ElementsAreArray(GetParam().nextFrame));
}

// "c.Awake" is recorded at the moment of adding, inside the running pass. Added in "Update" or
// "LateUpdate", "c" gets nothing more that frame, not even a "LateUpdate", and has its "Start" at
// the head of the next one.
INSTANTIATE_TEST_SUITE_P(
    Steps, AddedDuringAPass,
    ::testing::Values(
        // Started after the fixed steps, before the updates of the same frame.
        Addition{"FixedUpdate", "FixedUpdate",
                 {"c.Awake", "c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"},
                 {"a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
        Addition{"Update", "Update",
                 {"a.Update", "c.Awake", "a.LateUpdate"},
                 {"c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}},
        Addition{"LateUpdate", "LateUpdate",
                 {"a.Update", "a.LateUpdate", "c.Awake"},
                 {"c.Start", "a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehaviourFrameTest, ADeactivatedBehaviourIsSkippedFromThatMomentUntilItIsReactivated) {
    bind("a");
    // Bound between "a" and "c", so "b" is still ahead in the pass when the hook of "a" switches
    // its object off or on.
    env().globals().set("objectOfB", lua::Value(bind("b")->sceneObject()));
    bind("c");
    frame();
    eval("hooks['a.Update'] = function() hooks['a.Update'] = nil objectOfB:SetActive(false) end");
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"));
    // The hook is gone by now, so this frame shows that the inactive state lasts by itself.
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "c.Update", "a.LateUpdate", "c.LateUpdate"));

    eval("hooks['a.Update'] = function() hooks['a.Update'] = nil objectOfB:SetActive(true) end");
    // The list has no "b.Awake" or "b.Start": reactivation resumes the per-frame calls without
    // starting the behaviour again.
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                          "c.LateUpdate"))
        << "reactivated before its entry is reached: called in that same pass";
}

// The poll after "Update" compares the frame's focus with isFocused as it
// was last written, by a script or by an earlier poll.
TEST_F(BehaviourFrameTest, TheFocusPollSeesEveryWriteOfIsFocused) {
    LuaBehaviour* a = bind("a");
    env().globals().set("behaviourA", lua::Value(a));
    frame();
    // The engine still has the focus, so false differs from the frame's value. The poll reports
    // true and stores it, which the check of a->isFocused confirms.
    eval("hooks['a.Update'] = function() hooks['a.Update'] = nil behaviourA.isFocused = false end");
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.Focus true", "a.LateUpdate"))
        << "a script's write in \"Update\": the poll right after it";
    EXPECT_TRUE(a->isFocused);
    // "LateUpdate" runs after the poll of its frame, so the difference is not noticed until the
    // following frame has done its "Update".
    eval("hooks['a.LateUpdate'] = function() hooks['a.LateUpdate'] = nil behaviourA.isFocused = false end");
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.LateUpdate"));
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.Focus true", "a.LateUpdate"))
        << "a script's write in \"LateUpdate\": the next frame's poll";

    engine.setFocus(false);
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.Focus false", "a.LateUpdate"));
    EXPECT_FALSE(a->isFocused);
    // The poll stored false when it reported the loss, so an unchanged focus brings no second
    // call.
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.LateUpdate"));
    engine.setFocus(true);
    EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "a.Focus true", "a.LateUpdate"))
        << "after the poll's own write";
    EXPECT_TRUE(a->isFocused);
}

TEST_F(BehaviourFrameTest, AFailingUpdateIsLoggedAndTheOthersAreStillCalled) {
    bind("a");
    bind("b");
    bind("c");
    frame();
    // This hook does not clear itself, so "b" fails in both frames of the loop. Its second
    // "b.Update" shows that an error does not switch the behaviour off, and "b.LateUpdate" that
    // the rest of its frame still runs.
    eval("hooks['b.Update'] = function() error('b broke') end");
    for (int i = 0; i < 2; ++i) {
        // Cleared per round, so the single error expected below belongs to this frame alone.
        console.clear();
        EXPECT_THAT(frameCalls(), ElementsAre("a.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
                                              "c.LateUpdate"));
        const auto errors = console.matching("KSFramework::LuaBehaviour.update failed: ");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].severity, base::Severity::Error);
        EXPECT_NE(errors[0].text.find("b broke"), std::string::npos) << errors[0].text;
        EXPECT_NE(errors[0].text.find("\nstack traceback:\n"), std::string::npos) << errors[0].text;
    }
}

}  // namespace
