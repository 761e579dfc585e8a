// ComponentGlueTest — StartCoroutine and StopCoroutine reach scripts on
// every component class through Engine.Component, including classes whose
// glue never names a base, and on host components (NetworkManager).
#include "script/ComponentGlue.h"

#include <string>
#include <vector>

#include "GlueFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/lua/Class.h"
#include "net/NetworkManager.h"
#include "boot/ScriptApi.h"

namespace {

// Starts and stops coroutines from Lua and follows their progress through this log, which the
// whole file shares and SetUp empties before each test. A script wraps a call of Count in
// StartCoroutine, which logs the first tick at once; each engine.step then resumes what is still
// running. The tests read the log back by the letter a routine was given, so a routine that was
// stopped shows up as one whose ticks end early.
std::vector<std::string> ticks;

// Records name + step number once a frame, for three frames.
class Ticker : public engine::Component {
public:
    // The name is taken by value so that the suspended coroutine owns its copy; a reference could
    // outlive the argument it was bound to. After the third tick it still yields once, so it takes
    // one more resume to finish.
    engine::Routine Count(std::string name) {
        for (int i = 1; i <= 3; ++i) {
            ticks.push_back(name + std::to_string(i));
            co_yield {};
        }
    }
};

class ComponentGlueTest : public GlueFixture {
protected:
    void SetUp() override {
        ticks.clear();
        KSFramework::ScriptApi::RegisterAll(env);
        // Registers Count and nothing else, so the StartCoroutine and StopCoroutine that scripts
        // call on a ticker do not come from this line.
        lua::Class<Ticker>(env, "Test.Ticker").method("Count", &Ticker::Count);
        ticker = engine.createObject("T")->addComponent<Ticker>();
        setGlobal("ticker", ticker);
    }
    std::vector<std::string> ticksWith(char name) const {
        std::vector<std::string> found;
        // Compares just the first character, so routines in one test need names that start with
        // different letters.
        for (const std::string& tick : ticks)
            if (tick[0] == name) found.push_back(tick);
        return found;
    }
    Ticker* ticker = nullptr;
};

TEST_F(ComponentGlueTest, ScriptsStartAndStopRoutinesByRoutineOrHandle) {
    runFixture("routines.lua");
    // Each first step ran at once, inside StartCoroutine.
    EXPECT_EQ(ticks, (std::vector<std::string>{"a1", "b1", "c1"}));

    env.run("ticker:StopCoroutine(stopByRoutine); ticker:StopCoroutine(stopByHandle)", "stop");
    // Routine a logs a2 and a3 in the first two frames and leaves its loop in the third; the
    // fourth is spare. b and c were stopped before any frame ran and stay at one tick.
    for (int i = 0; i < 4; ++i) engine.step(1.0 / 30);
    EXPECT_EQ(ticksWith('a'), (std::vector<std::string>{"a1", "a2", "a3"}));
    EXPECT_EQ(ticksWith('b'), (std::vector<std::string>{"b1"}));
    EXPECT_EQ(ticksWith('c'), (std::vector<std::string>{"c1"}));
    EXPECT_TRUE(env.run("return running.finished", "done")[0].asBoolean());
}

TEST_F(ComponentGlueTest, HostComponentsHaveThemThroughTheirBase) {
    auto* manager = engine.createObject("N")->addComponent<KSFramework::NetworkManager>();
    setGlobal("nm", manager);
    const lua::Results results = env.run(R"(
        local handle = nm:StartCoroutine(ticker:Count("n"))
        nm:StopCoroutine(handle)
        -- A routine of another component is left alone.
        local other = ticker:StartCoroutine(ticker:Count("o"))
        nm:StopCoroutine(other)
        return handle.finished, other.running
    )", "host");
    // A stopped routine counts as finished, although Count had two ticks left to log.
    EXPECT_TRUE(results[0].asBoolean());
    EXPECT_TRUE(results[1].asBoolean());
    EXPECT_NE(pcallError("nm:StartCoroutine(42)").find("Engine.Routine"), std::string::npos);
}

TEST_F(ComponentGlueTest, NoRoutineIsNilBothWays) {
    auto* manager = engine.createObject("N")->addComponent<KSFramework::NetworkManager>();
    setGlobal("nm", manager);
    const lua::Results results = env.run(R"(
        local before = nm.coroutine
        nm.coroutine = ticker:StartCoroutine(ticker:Count("k"))
        local held = nm.coroutine
        nm.coroutine = nil
        ticker:StopCoroutine(nil)  -- no routine to stop
        return before == nil, held ~= nil and held.running, nm.coroutine == nil
    )", "empty");
    EXPECT_TRUE(results[0].asBoolean()) << "a field holding no routine reads nil";
    EXPECT_TRUE(results[1].asBoolean()) << "a routine is written and read back";
    EXPECT_TRUE(results[2].asBoolean()) << "nil writes the empty handle";
    EXPECT_FALSE(manager->coroutine.valid());
    engine.step(1.0 / 30);
    // k1 was logged inside StartCoroutine and k2 by this one frame, after both the nil assignment
    // and StopCoroutine(nil).
    EXPECT_EQ(ticksWith('k').size(), 2u) << "clearing the field stops no routine";
}

}  // namespace
