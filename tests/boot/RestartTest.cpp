// RestartTest — the restart of the script side on a packed game: the game's
// restart and the one after a finished hot update, what each keeps and
// drops, the teardown's order as the real components show it, game scripts
// failing during the teardown, and the requests made from scripts.
#include <gtest/gtest.h>

#include <bitset>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "RestartFixture.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/lua/Function.h"
#include "pools/ObjectPoolManager.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Tweens.h"

namespace {

using KSFramework::AudioManager;
using KSFramework::KSGame;
using KSFramework::LuaBehaviour;
using KSFramework::LuaModule;
using KSFramework::Main;
using KSFramework::ObjectPoolManager;
using KSFramework::ResMgr;

// The handles are taken in the old generation and read after the restart. An engine::Ref turns
// false once its object is destroyed even while the test still holds it, so the checks tell a kept
// object from a dropped one without a lookup.
class RestartTest : public RestartFixture {
protected:
    // Enters the game, with everything a restart has to take down or keep:
    // the pools' root object, a loaded bundle, a cached clip, a script event
    // and a function handle of this environment.
    void enterGame() {
        main->GotoGame();
        ASSERT_NE(ObjectPoolManager::state().Instance.get(), nullptr);
        // Called for its effect, as the result is dropped: with the root object made, the later
        // check that the boot object has no "ObjectPool" child shows that the restart removed it.
        ObjectPoolManager::state().Instance->PoolRootObject();
        notes = ResMgr::Current().LoadBundleSync(ResMgr::Current().GetBundleName("data/notes.txt"));
        // A failed fatal assertion leaves enterGame and not the test that called it.
        ASSERT_TRUE(notes);
        (*AudioManager::state().audios)["theme"] = std::make_shared<engine::AudioClip>("theme", 8000, 1, std::vector<float>(8));
        // The chunk returns the same closure that it registers for 'ping'. The handle in C++ and
        // the event entry therefore stand for one function, and a call by either way would print
        // the canary line.
        oldFunction = eval("canaryCalls = 0\n"
                           "local canary = function() canaryCalls = canaryCalls + 1; print('canary of the old generation') end\n"
                           "KSFramework.XLuaEvent.AddEvent('ping', canary)\n"
                           "return canary")
                          .asFunction();
        ASSERT_TRUE(oldFunction.valid());
        // Kept from before the restart, because ResMgr::state().lgame refers to the new script
        // bundle afterwards.
        oldLgame = ResMgr::state().lgame;
        ASSERT_TRUE(oldLgame);
    }

    // Asks ResMgr::Current() afresh on each call, so it reads the copy of the game in use at that
    // moment: "notes of v1" before a hot update and "notes of v2" after it.
    std::string notesText() {
        const base::Bytes bytes = ResMgr::Current().LoadBytesFromBundle("data/notes.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    engine::Ref<engine::AssetBundle> notes;
    engine::Ref<engine::AssetBundle> oldLgame;
    lua::Function oldFunction;
};

TEST_F(RestartTest, TheGameRestartRebuildsTheScriptSideAndKeepsTheGameFiles) {
    bootGame();
    ASSERT_EQ(console.count("HotUpdate v1 run 1, restarted false, leftover false"), 1u);
    enterGame();
    // Stored on the Main component, which outlives the restart, and not in the script environment,
    // which is replaced.
    main->SetData("account", "ann");

    main->Restart();
    // These two checks must come before the next frame, since the teardown runs inside that frame.
    EXPECT_FALSE(Main::Restarted()) << "a restart only schedules";
    EXPECT_EQ(console.count("LoginModel DisposeAll"), 0u);
    frames(1);

    EXPECT_TRUE(Main::Restarted());
    EXPECT_EQ(console.count("LoginModel DisposeAll"), 1u);
    EXPECT_EQ(console.count("HotUpdate OnDestroy 1"), 1u);
    EXPECT_EQ(console.count("HotUpdate v1 run 2, restarted true, leftover false"), 1u)
        << "the hot-update script runs again from the top, in a fresh environment";
    EXPECT_EQ(main->GetData("account"), "ann");
    ASSERT_TRUE(main->luaBehaviour);
    // The new behaviour is bound to the same boot object, so a restart replaces components and not
    // the object that carries them.
    EXPECT_EQ(main->luaBehaviour->sceneObject(), bootObject);

    EXPECT_EQ(bootObject->getComponent<KSGame>(), nullptr);
    EXPECT_EQ(bootObject->getComponent<ObjectPoolManager>(), nullptr);
    EXPECT_EQ(bootObject->find("ObjectPool"), nullptr);

    EXPECT_TRUE(notes) << "the game's restart keeps its bundles";
    // The map is keyed by bundle name, not by file path, hence the lookup through GetBundleName.
    EXPECT_EQ(ResMgr::state().LoadedBundles->count(ResMgr::Current().GetBundleName("data/notes.txt")), 1u);
    EXPECT_EQ(AudioManager::state().audios->count("theme"), 1u) << "and its clips";
    EXPECT_FALSE(oldLgame) << "the script bundle is loaded afresh";
    EXPECT_TRUE(ResMgr::state().lgame);

    EXPECT_FALSE(oldFunction.valid());
    // The "not found" line shows that the registration itself is gone. The missing canary line
    // alone would not tell a removed listener from one that failed silently.
    KSFramework::XLuaEvent::CallEvent("ping", {});
    EXPECT_EQ(console.count("XLuaEvent.CallEvent not found: ping"), 1u);
    EXPECT_EQ(console.count("canary of the old generation"), 0u);
    EXPECT_FALSE(main->isRestart);

    main->GotoGame();
    EXPECT_NE(bootObject->getComponent<ObjectPoolManager>(), nullptr) << "the next game starts afresh";
}

TEST_F(RestartTest, TheRestartAfterAHotUpdateTakesTheNewFiles) {
    bootGame();
    enterGame();
    ASSERT_EQ(notesText(), "notes of v1\n");
    // The new files must be in the document directory before the restart, which decides again
    // where files are searched.
    downloadVersion2();

    main->FinishHotUpdate();
    EXPECT_TRUE(main->isFinishHotUpdate);
    // A frame is 1/30 s, so two frames make about 0.067 s, short of the tenth of a second. The
    // four frames after them bring the total to 0.2 s, enough for the hand-over and for the
    // restart it schedules.
    frames(2);
    EXPECT_EQ(console.count("HotUpdate OnDestroy 1"), 0u) << "the hand-over waits a tenth of a second";
    frames(4);

    EXPECT_EQ(console.count("HotUpdate OnDestroy 1"), 1u);
    // The login model's DisposeAll belongs to Restart; this path leaves it out.
    EXPECT_EQ(console.count("LoginModel DisposeAll"), 0u);
    EXPECT_TRUE(Main::Restarted());
    EXPECT_FALSE(main->isFinishHotUpdate);
    EXPECT_TRUE(KSFramework::KResourceModule::state().UseDocFiles) << "the file search strategy was decided again";
    EXPECT_EQ(console.count("HotUpdate v2 run 2, restarted true, leftover false"), 1u);

    EXPECT_FALSE(notes) << "every bundle was dropped";
    // Checked before notesText below, which reads from a bundle again.
    EXPECT_TRUE(ResMgr::state().LoadedBundles->empty());
    EXPECT_TRUE(AudioManager::state().audios->empty()) << "and the clip cache emptied";
    EXPECT_EQ(notesText(), "notes of v2\n") << "the manifest and bundles of the new copy are used";
}

TEST_F(RestartTest, DoStartGameWithoutAPendingRestartDoesNothing) {
    bootGame();
    // Serves as an identity to compare with: the same address after the call means that the
    // behaviour was not rebuilt.
    const LuaBehaviour* behaviour = main->luaBehaviour.get();
    main->doStartGame();
    EXPECT_EQ(main->luaBehaviour.get(), behaviour);
    EXPECT_EQ(console.count("HotUpdate v1 run 2"), 0u);
    EXPECT_FALSE(Main::Restarted());
}

// One failing script and the error line it must leave. For example, DisposeAllRaises sets
// loginModelFails, and one error line must then hold both "Model/LoginModel" and "the login model
// cannot let go".
struct ScriptFailure {
    const char* name;
    bool afterHotUpdate;    // the kind of restart
    const char* setUp;      // run in the old environment
    const char* failed;     // what the error line names
    const char* mentioned;  // and the script's own message in it
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // struct's raw bytes.
    friend void PrintTo(const ScriptFailure& failure, std::ostream* out) { *out << failure.name; }
};

class RestartScriptFailureTest : public RestartTest, public ::testing::WithParamInterface<ScriptFailure> {};

TEST_P(RestartScriptFailureTest, IsLoggedAndTheRestartCompletes) {
    bootGame();
    // Bound before the restart as a witness: its OnDestroy line shows that the teardown also
    // reached the bound behaviours.
    LuaBehaviour::AddLuaComponent(engine.createObject("Panel"), "UI/Panel");
    // The flag is a global of the old environment and goes with it, so the second run of the
    // scripts starts without it.
    eval(GetParam().setUp);
    if (GetParam().afterHotUpdate) main->FinishHotUpdate();
    else main->Restart();
    // Six frames are 0.2 s, which covers both kinds of restart: the one on the next frame and the
    // one that first waits a tenth of a second.
    frames(6);

    bool logged = false;
    // Both texts must stand in the same message, and it must be an error; two separate lines with
    // one text each do not count.
    for (const base::ConsoleMessage& message : console.matching(GetParam().failed))
        logged = logged || (message.severity == base::Severity::Error &&
                            message.text.find(GetParam().mentioned) != std::string::npos);
    EXPECT_TRUE(logged) << "an error naming " << GetParam().failed << " and the failure";
    EXPECT_EQ(console.count("Panel OnDestroy"), 1u) << "the teardown went on";
    EXPECT_EQ(console.count("HotUpdate v1 run 2, restarted true, leftover false"), 1u);
    EXPECT_TRUE(Main::Restarted());
    EXPECT_FALSE(main->isRestart);
}

// The login model cases use the plain restart, because the hand-over after a hot update does not
// call DisposeAll.
INSTANTIATE_TEST_SUITE_P(
    Failures, RestartScriptFailureTest,
    ::testing::Values(
        ScriptFailure{"DisposeAllRaises", false, "loginModelFails = true", "Model/LoginModel",
                      "the login model cannot let go"},
        ScriptFailure{"LoginModelIsNoTable", false, "loginModelIsNoTable = true", "Model/LoginModel",
                      "Must Return Lua Table"},
        ScriptFailure{"HotUpdateOnDestroyRaises", false, "hotUpdateDestroyFails = true",
                      "the hot-update behaviour's \"OnDestroy\"", "the hot-update script cannot let go"},
        ScriptFailure{"HotUpdateOnDestroyRaisesAtTheHandOver", true, "hotUpdateDestroyFails = true",
                      "the hot-update behaviour's \"OnDestroy\"", "the hot-update script cannot let go"},
        ScriptFailure{"APanelsOnDestroyRaises", false, "panelDestroyFails = true",
                      "the bound behaviours' \"OnDestroy\"", "the panel cannot let go"}));

TEST_F(RestartTest, ScriptsOnlyAskForARestart) {
    bootGame();
    // The script is still running in the environment that a restart would tear down. Its log line
    // and its return value show that the requests came back to it first.
    EXPECT_TRUE(LuaModule::Instance().CallScript("Probe/AskRestart").asBoolean());
    EXPECT_EQ(console.count("AskRestart after the requests, restarted false"), 1u);
    frames(1);
    EXPECT_EQ(console.count("HotUpdate v1 run 2, restarted true"), 1u);
    frames(1);
    EXPECT_EQ(console.count("HotUpdate v1 run 3, restarted true"), 1u) << "each request restarts once";
    EXPECT_TRUE(eval("return KSFramework.Main.Restarted()").asBoolean());
}

// The teardown's order, read off the real components: at every console
// line of the restart frame (the login model, the behaviours' destruction,
// the new hot-update script) the effects of the steps are recorded, and
// they must always be the first steps only.
constexpr std::size_t kEffects = 13;
using Effects = std::bitset<kEffects>;

// Gives the number of leading effects when no later one is set, otherwise -1. Effects 0, 1 and 2
// give 3; effects 0 and 2 stop the count at 1, and the shift leaves a bit over, so the result is
// -1. No effects give 0 and all of them give 13.
int prefixLength(const Effects& effects) {
    std::size_t count = 0;
    while (count < kEffects && effects[count]) ++count;
    return (effects >> count).none() ? static_cast<int>(count) : -1;
}

TEST_F(RestartTest, TheTeardownRunsItsStepsInOrder) {
    bootGame();
    enterGame();
    engine::SceneObject* panelObject = engine.createObject("Panel");
    const engine::Ref<LuaBehaviour> panel = LuaBehaviour::AddLuaComponent(panelObject, "UI/Panel");
    (*LuaBehaviour::state().Behaviours)["prefabs/worldmap"] = panel;
    ui::Stage::instantiate();
    ui::Package::addPackage(testing_support::readFixture("restart/Restart.uipackage"), {});
    const engine::Ref<ui::Object> window =
        eval("window = KSFramework.FUIController(false, 'Restart', 'Window'); window:Show(); return window")
            .asObject<ui::Object>();
    ASSERT_TRUE(window);
    const engine::Ref<engine::SceneObject> oldDriver = engine.find(ui::Stage::DriverObjectName);
    const engine::Ref<ui::Root> oldRoot = &ui::Stage::instance().root();
    ASSERT_TRUE(oldDriver);
    // The tween and the caret must exist before the restart, or effects 4 and 5 would already read
    // as done in the first snapshot. The duration is long enough for the tween to be still running
    // then.
    ui::Tweens::to(0, 1, 10);
    ui::TextInput::caret();
    const engine::Ref<LuaBehaviour> oldHotUpdate = main->luaBehaviour;
    const engine::Ref<KSGame> game = bootObject->getComponent<KSGame>();

    bool disposeAllSeen = false;
    // Looks for a behaviour on the boot object that runs the entry script and is not the old one,
    // so the old behaviour cannot pass for the new.
    auto newHotUpdate = [&] {
        for (LuaBehaviour* behaviour : bootObject->getComponents<LuaBehaviour>())
            if (behaviour != oldHotUpdate.get() && behaviour->LuaPath == Main::luaEntry) return true;
        return false;
    };
    // Reads the state at the moment of the call. The bits follow the order of the steps, so a new
    // step needs its bit at the matching place and a larger kEffects.
    auto effects = [&] {
        Effects done;
        done[0] = disposeAllSeen;
        done[1] = Main::Restarted();
        done[2] = !LuaBehaviour::state().Behaviours->contains("prefabs/worldmap");
        done[3] = !oldHotUpdate;
        done[4] = ui::Tweens::running() == 0;
        done[5] = !ui::TextInput::hasCaret();
        // The re-start lowers the flag again before it binds the new script.
        done[6] = ui::Stage::restarting() || newHotUpdate();
        done[7] = !oldDriver;
        done[8] = !oldRoot;
        done[9] = !panel;
        done[10] = !oldLgame;
        done[11] = !oldFunction.valid();
        done[12] = newHotUpdate();
        return done;
    };
    std::vector<Effects> snapshots;
    std::vector<bool> gameAlive;
    const std::size_t token = base::Console::subscribe([&](const base::ConsoleMessage& message) {
        // Updated before the snapshot, so that the login model's own line already counts as effect
        // 0. A log line leaves no state to query later, hence the latch.
        disposeAllSeen = disposeAllSeen || message.text.find("LoginModel DisposeAll") != std::string::npos;
        snapshots.push_back(effects());
        gameAlive.push_back(static_cast<bool>(game));
    });
    main->Restart();
    frames(1);
    // The subscriber refers to locals of this test, so it must be gone before they are, and later
    // lines must not add snapshots.
    base::Console::unsubscribe(token);

    std::set<int> seen;
    for (const Effects& snapshot : snapshots) {
        const int length = prefixLength(snapshot);
        EXPECT_GE(length, 0) << "a later step took effect before an earlier one: " << snapshot;
        seen.insert(length);
    }
    // The login model's line; the hot-update behaviour's destruction; the
    // panel's, once the stage is down; the new hot-update script's body.
    for (int length : {1, 3, 9, 13}) EXPECT_TRUE(seen.contains(length)) << "no line with effects 1-" << length;
    EXPECT_EQ(prefixLength(effects()), static_cast<int>(kEffects));
    for (bool alive : gameAlive) EXPECT_TRUE(alive) << "KSGame goes only at the end of the frame";
    EXPECT_FALSE(game);
    EXPECT_FALSE(ui::Stage::restarting());
    EXPECT_FALSE(window) << "the open window went with the old stage";
    EXPECT_TRUE(ui::Stage::hasInstance()) << "a new stage";
    EXPECT_NE(engine.find(ui::Stage::DriverObjectName), nullptr) << "driven by a new object";
}

TEST_F(RestartTest, RestartedReadsFalseBetweenTheHandOverAndTheRestartItSchedules) {
    bootGame();
    main->Restart();
    frames(1);
    // The flag has to be up first, or the false reading below would prove nothing.
    ASSERT_TRUE(Main::Restarted());

    main->FinishHotUpdate();
    // Stops at the first frame without a behaviour, the gap between hand-over and restart. Ten
    // frames are a third of a second, well past the wait, and the assertion below tells a
    // hand-over from a loop that ran out.
    for (int frame = 0; frame < 10 && main->luaBehaviour; ++frame) frames(1);
    ASSERT_FALSE(main->luaBehaviour) << "the hand-over ran and dropped the hot-update behaviour";
    EXPECT_FALSE(Main::Restarted()) << "lowered until the restart it scheduled runs";
    frames(1);
    EXPECT_TRUE(Main::Restarted());
    EXPECT_TRUE(main->luaBehaviour) << "and that restart bound the script again";
}

}  // namespace
