// MainTest — the boot component: the eleven start steps in their order, a
// failing step ending the sequence, the log threshold, GotoGame, the data
// cache and the script names of Main and KSGame.
#include <gtest/gtest.h>

#include <bitset>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "BootFixture.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/java/Registry.h"
#include "platform/lua/Error.h"
#include "ui/CustomGLoader.h"

namespace {

using KSFramework::KSGame;
using KSFramework::LuaModule;
using KSFramework::Main;

// Bit i of Effects stands for start step i + 1. A change to the steps also means changing
// effects(), the lengths looked for in the order test and the stepsDone numbers of the failing
// steps.
constexpr std::size_t kSteps = 11;
using Effects = std::bitset<kSteps>;

// How many leading steps are in effect, or -1 when the effects are not the
// first steps alone (a later step in effect before an earlier one).
int prefixLength(const Effects& effects) {
    // Counts the set bits from the first one up, then requires that none is set above them. Bits
    // 0, 1 and 2 give 3; bits 0 and 2 give a count of 1 with a bit left over, so -1. With all 11
    // set the shift leaves nothing and the result is 11.
    std::size_t count = 0;
    while (count < kSteps && effects[count]) ++count;
    return (effects >> count).none() ? static_cast<int>(count) : -1;
}

class MainTest : public BootFixture {
protected:
    // What each start step leaves behind, read at any moment.
    Effects effects() const {
        // Called before the boot and from inside console messages, so it has to cope with parts
        // that do not exist yet, and it should only read: a console line written from here would
        // call the recorder again.
        Effects done;
        done[0] = KSFramework::Log::LogLevel() == KSFramework::LogLevel::Debug;
        done[1] = Main::state().Instance.get() != nullptr;
        // The fixture sets 60 beforehand, so 30 can only come from the boot.
        done[2] = engine.targetFrameRate() == 30;
        done[3] = engine.settings().sleepTimeout == engine::Settings::NeverSleep;
        done[4] = resourceModuleExists();
        done[5] = !KSFramework::KResourceModule::state().UseDocFiles;
        done[6] = !java::Registry::callsTo("enableExceptionHandler").empty();
        done[7] = !engine::BundleRegistry::loadedBundles().empty();
        done[8] = ui::ObjectFactory::loaderExtension() == std::type_index(typeid(KSFramework::CustomGLoader));
        done[9] = ui::Root::contentScale() == ui::ContentScale{750, 1334, ui::ScreenMatchMode::MatchWidth};
        // The pointer main is assigned when addComponent returns; messages written before that
        // find it null, hence the check.
        done[10] = main && main->luaBehaviour;
        return done;
    }
    // Uses ProductPath as a probe: it throws std::logic_error as long as there is no resource
    // module.
    static bool resourceModuleExists() {
        try {
            KSFramework::KResourceModule::ProductPath();
            return true;
        } catch (const std::logic_error&) {
            return false;
        }
    }

    // Boots while recording the effects at every console message.
    void bootRecording() {
        // Subscribed before the boot so that the first message is recorded too. The callback
        // refers to this fixture and is removed once the boot is over.
        const std::size_t token = base::Console::subscribe([this](const base::ConsoleMessage&) {
            snapshots.push_back(effects());
        });
        boot();
        base::Console::unsubscribe(token);
    }
    // The severity counts as well: a warning or plain line with the same text does not satisfy a
    // test that expects a step to fail.
    bool errorMentions(const std::string& fragment) const {
        for (const base::ConsoleMessage& message : console.matching(fragment))
            if (message.severity == base::Severity::Error) return true;
        return false;
    }

    std::vector<Effects> snapshots;
};

TEST_F(MainTest, TheStartStepsRunInOrderAndTheBehaviourComesLast) {
    // A length of 0 requires all the bits to be clear, so nothing checked later can be left over
    // from before the boot.
    ASSERT_EQ(prefixLength(effects()), 0);
    bootRecording();
    // Without a snapshot the loop below would pass without checking anything.
    ASSERT_FALSE(snapshots.empty());
    std::set<int> seen;
    for (const Effects& snapshot : snapshots) {
        const int length = prefixLength(snapshot);
        EXPECT_GE(length, 0) << "a later step took effect before an earlier one: " << snapshot;
        seen.insert(length);
    }
    // The resource module's and the file search strategy's lines, the lines
    // after the crash-report start and the hot-update script's "New" and
    // "Awake" each fall between steps.
    for (int length : {5, 7, 10}) EXPECT_TRUE(seen.contains(length)) << "no message with steps 1-" << length;
    EXPECT_EQ(prefixLength(effects()), static_cast<int>(kSteps));
    EXPECT_EQ(console.count("HotUpdate New"), 1u);
    EXPECT_EQ(console.count("HotUpdate Awake"), 1u);
    ASSERT_TRUE(main->luaBehaviour);
    EXPECT_EQ(main->luaBehaviour->LuaPath, "HotUpdate/HotUpdate");
    EXPECT_EQ(main->luaBehaviour->sceneObject(), bootObject);
    EXPECT_NE(dynamic_cast<KSFramework::CustomGLoader*>(ui::ObjectFactory::newLoader().get()), nullptr)
        << "the toolkit now makes its loaders of the registered class";
}

struct FailingStep {
    const char* removed;    // from the game directory
    int stepsDone;          // steps in effect afterwards
    const char* mentioned;  // in the error line
    // GoogleTest finds this friend through the type of its argument and prints the parameter with
    // it, which makes a failing case readable.
    friend void PrintTo(const FailingStep& step, std::ostream* out) { *out << "without " << step.removed; }
};

class MainFailingStepTest : public MainTest, public ::testing::WithParamInterface<FailingStep> {};

TEST_P(MainFailingStepTest, EndsTheStartStepThere) {
    // Deletes from the temporary copy that SetUp made, so the fixtures themselves are untouched.
    // It has to come before the boot, which reads these files.
    std::filesystem::remove_all(game.path() / GetParam().removed);
    bootRecording();
    // Catches both ways of going wrong: a step that ran after the failure changes the length, or
    // gives -1 if it left a gap.
    EXPECT_EQ(prefixLength(effects()), GetParam().stepsDone) << effects();
    EXPECT_TRUE(errorMentions(GetParam().mentioned));
    EXPECT_EQ(console.count("HotUpdate Awake"), 0u);
}

// A missing version file stops step 6, so bits 0 to 4 are set and the length is 5. Missing bundles
// stop step 8 and leave 7; a missing hot-update script stops step 11 and leaves 10.
INSTANTIATE_TEST_SUITE_P(Steps, MainFailingStepTest,
                         ::testing::Values(FailingStep{"app/version.txt", 5, "version.txt"},
                                           FailingStep{"app/Bundles", 7, "Bundles/Android/Android"},
                                           FailingStep{"Product/Lua/hotupdate", 10, "module 'hotupdate/hotupdate' not found"}));

struct Build {
    engine::Platform platform;
    bool developmentBuild;
    KSFramework::LogLevel threshold;
    friend void PrintTo(const Build& build, std::ostream* out) {
        *out << engine::platformName(build.platform) << (build.developmentBuild ? " development" : " release");
    }
};

class MainLogThresholdTest : public MainTest, public ::testing::WithParamInterface<Build> {};

TEST_P(MainLogThresholdTest, FollowsTheBuild) {
    // Starts from a threshold that none of the cases expects, so a boot that left it alone would
    // fail. The build settings follow before boot(), which reads them.
    KSFramework::Log::LogLevel() = KSFramework::LogLevel::Error;
    engine.settings().platform = GetParam().platform;
    engine.settings().developmentBuild = GetParam().developmentBuild;
    boot();
    EXPECT_EQ(KSFramework::Log::LogLevel(), GetParam().threshold);
}

// The editor gets Debug even without a development build; a player gets Debug only in a
// development build and Info in a release.
INSTANTIATE_TEST_SUITE_P(Builds, MainLogThresholdTest,
                         ::testing::Values(Build{engine::Platform::MacEditor, false, KSFramework::LogLevel::Debug},
                                           Build{engine::Platform::WindowsPlayer, true, KSFramework::LogLevel::Debug},
                                           Build{engine::Platform::WindowsPlayer, false, KSFramework::LogLevel::Info}));

TEST_F(MainTest, FirstBootIsNoRestart) {
    boot();
    EXPECT_FALSE(Main::Restarted());
}

TEST_F(MainTest, GotoGameAddsOneGameComponent) {
    boot();
    main->GotoGame();
    KSGame* game = bootObject->getComponent<KSGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(KSGame::state().Instance.get(), game) << "its creation step ran at once";
    // A repeated call must find the component already there and add none.
    main->GotoGame();
    EXPECT_EQ(bootObject->getComponents<KSGame>().size(), 1u);
    EXPECT_TRUE(main->luaBehaviour) << "the hot-update behaviour stays";
}

TEST_F(MainTest, TheDataCache) {
    boot();
    EXPECT_EQ(main->GetData("never set"), "");
    main->SetData("server", "s1");
    main->SetData("server", "s2");
    EXPECT_EQ(main->GetData("server"), "s2");
    // Exactly one warning: the first SetData of a key is silent, and the second replaces the value
    // and warns.
    const auto warnings = console.matching("SetDataCache repeat key: server");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front().severity, base::Severity::Warning);

    console.clear();
    main->DelData("server");
    main->DelData("server");
    EXPECT_EQ(main->GetData("server"), "");
    EXPECT_TRUE(console.messages().empty()) << "deleting an absent key is silent";
}

TEST_F(MainTest, TheDataCacheSurvivesANewLuaEnvironment) {
    boot();
    main->SetData("account", "ann");
    // Replaces the Lua environment, so the entry survives only if the host holds it. It is then
    // read twice, directly and through a script in the new environment.
    LuaModule::ReCreate();
    EXPECT_EQ(main->GetData("account"), "ann");
    EXPECT_EQ(eval("return KSFramework.Main.Instance:GetData('account')").asString(), "ann");
}

TEST_F(MainTest, TheGlueFromLua) {
    boot();
    // Turns an error raised in the script into a test failure that shows the Lua message.
    try {
        EXPECT_TRUE(LuaModule::Instance().CallScript("glue/main").asBoolean());
    } catch (const lua::Error& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(console.count("SetDataCache repeat key: level"), 1u);
    EXPECT_EQ(main->GetData("kept"), "across generations");
    EXPECT_FALSE(Main::state().NewRestart);
    EXPECT_EQ(bootObject->getComponents<KSGame>().size(), 1u);
}

TEST_F(MainTest, ScriptsReplaceTheStatics) {
    boot();
    bootObject->addComponent<KSGame>();
    // Makes sure there is an instance to clear, as the check after the script would otherwise
    // prove nothing.
    ASSERT_TRUE(KSGame::state().Instance);
    LuaModule::Instance().CallScript("glue/replace");
    EXPECT_FALSE(Main::state().Instance);
    EXPECT_FALSE(KSGame::state().Instance);
    EXPECT_EQ(main->GetData("fresh"), "map") << "the host uses the map the script assigned";

    // With no map at all GetData throws, unlike a missing key in an existing map, which gives an
    // empty string.
    eval("KSFramework.Main._dataCache = nil");
    EXPECT_THROW(main->GetData("fresh"), std::logic_error);
}

}  // namespace
