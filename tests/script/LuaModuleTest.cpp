// LuaModuleTest — the script loader, the import cache, CallScript,
// CreateByNew, ReCreate and the native modules of every environment.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ScriptFixture.h"
#include "base/World.h"
#include "platform/lua/Error.h"
#include "util/Util.h"

namespace {

using KSFramework::LuaModule;

// Drives the script loader and LuaModule against the files under Product/Lua and reads the effects
// back with eval in the same environment. Globals such as loads, left behind by the fixture
// scripts, tell a module body that ran from an answer out of the cache. ReCreate and Close replace
// or remove the environment that module() and env() lead to, so handles must be fetched anew after
// them. GenerationProbe lives in the current World and reports the moment its generation ends.
// text dereferences its argument, so callers first check that a script was found.
std::string text(const std::optional<base::Bytes>& bytes) { return std::string(bytes->begin(), bytes->end()); }

// A piece of the script generation holding a handle into its environment;
// it notes, as it ends, whether that environment still lived.
struct GenerationProbe {
    // Ties the piece to the script generation: the test below expects ReCreate and Close to remove
    // it from the World.
    static constexpr bool perGeneration = true;
    lua::Table table;
    // Points to a local of the test, so the probe must end before that local does; while it is
    // null the destructor reports nothing.
    bool* environmentLived = nullptr;
    ~GenerationProbe() {
        // The destructor's body runs before the member table is destroyed, so the handle can still
        // be asked here.
        if (environmentLived) *environmentLived = table.valid();
    }
};

class LuaModuleTest : public ScriptFixture {};

TEST_F(LuaModuleTest, TheLoaderLooksUpTheLowerCasedNameWithLuaAppended) {
    struct Case {
        const char* moduleName;
        const char* source;  // what the found file's module returns
    };
    // "Sub/MixedCase" and "sub/mixedcase" both lead to sub/mixedcase.lua, while "UI.Login" leads
    // to ui.login.lua in the top directory.
    const Case cases[] = {
        {"Sub/MixedCase", "return \"sub/mixedcase\"\n"},
        {"sub/mixedcase", "return \"sub/mixedcase\"\n"},
        {"UI.Login", "return \"ui.login\"\n"},  // dots stay dots, not separators
    };
    for (const Case& c : cases) {
        const auto found = LuaModule::CustomLoader(c.moduleName);
        ASSERT_TRUE(found) << c.moduleName;
        EXPECT_EQ(text(found), c.source) << c.moduleName;
    }
    EXPECT_FALSE(LuaModule::CustomLoader("ui/login")) << "a dot in the file name is not a directory";
}

TEST_F(LuaModuleTest, TheLoaderGivesNullForAnEmptyOrMissingScriptAndLogsNothing) {
    // Shows that the file is there, so that the refusal of "empty" below comes from its lack of
    // content and not from a missing file. The relative path works because the fixture made the
    // game directory current.
    ASSERT_TRUE(std::filesystem::exists("Product/Lua/empty.lua"));
    for (const char* name : {"empty", "Empty", "missing", "sub/missing"}) EXPECT_FALSE(LuaModule::CustomLoader(name)) << name;
    EXPECT_TRUE(console.messages().empty());
}

TEST_F(LuaModuleTest, ImportSharesOneCacheEntryAcrossLetterCase) {
    const lua::Value first = module().Import("Counted");
    const lua::Value second = module().Import("COUNTED");
    const lua::Value third = module().Import("counted");
    ASSERT_EQ(first.type(), lua::Value::Type::Table);
    EXPECT_TRUE(first.asTable().sameValue(second.asTable()));
    EXPECT_TRUE(first.asTable().sameValue(third.asTable()));
    // Three imports under three spellings leave the counter at 1; a cache keyed by the name as
    // given would have run the body three times.
    EXPECT_EQ(eval("return loads").asInteger(), 1) << "the module body ran once";
}

TEST_F(LuaModuleTest, CallScriptReturnsTheModuleValueItself) {
    const lua::Value table = module().CallScript("counted");
    ASSERT_EQ(table.type(), lua::Value::Type::Table);
    EXPECT_EQ(table.asTable().get("name").asString(), "counted");

    const lua::Value nothing = module().CallScript("nothing");
    ASSERT_EQ(nothing.type(), lua::Value::Type::Boolean);
    EXPECT_TRUE(nothing.asBoolean()) << "require gives true for a module that returned nothing";
    // The global shows that the body really ran, and that true is not just a default answer.
    EXPECT_TRUE(eval("return nothingRan").asBoolean());
}

TEST_F(LuaModuleTest, CallScriptOfAMissingModuleFailsNamingItFromTheChunkNamedChunk) {
    try {
        module().CallScript("nowhere/tobefound");
        FAIL() << "no error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("module 'nowhere/tobefound' not found"), std::string::npos)
            << error.what();
        EXPECT_NE(error.traceback().find("[string \"chunk\"]:1:"), std::string::npos) << error.traceback();
    }
}

TEST_F(LuaModuleTest, AModulePathIsNeverRunAsCode) {
    // Pasted between the quotes of a require call, this path would close the string, assign the
    // global and comment out the rest. Passed as a value it is merely the name of a module that
    // does not exist.
    const std::string path = "x') injected = true --";
    EXPECT_THROW(module().CallScript(path), lua::Error);
    EXPECT_TRUE(eval("return injected").isNil());
}

TEST_F(LuaModuleTest, AnErrorInTheModuleBodyReachesTheCaller) {
    writeScript("broken.lua", "error('broken body')\n");
    try {
        module().CallScript("broken");
        FAIL() << "no error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("broken body"), std::string::npos) << error.what();
    }
}

TEST_F(LuaModuleTest, CreateByNewCallsNewWithTheTargetAlone) {
    const lua::Table instance = module().CreateByNew("creator", lua::Value("the target"));
    ASSERT_FALSE(instance.empty());
    EXPECT_EQ(instance.get("count").asInteger(), 1);
    EXPECT_EQ(instance.get("target").asString(), "the target");
}

TEST_F(LuaModuleTest, CreateByNewWithoutAnInstanceTable) {
    // A null table is an ordinary outcome here, so callers have to test for it before reading
    // fields. The paths in the next line end in an exception instead.
    EXPECT_TRUE(module().CreateByNew("notable", lua::Value()).empty()) << "a New that returns no table gives null";
    for (const char* path : {"nonew", "numbermod"}) EXPECT_THROW(module().CreateByNew(path, lua::Value()), std::runtime_error) << path;
}

TEST_F(LuaModuleTest, ReCreateEmptiesTheCacheAndTheNextImportRunsTheModuleAgain) {
    const lua::Table before = module().Import("counted").asTable();
    LuaModule::ReCreate();
    EXPECT_FALSE(before.valid()) << "handles of the old environment are stale";
    // (Not the old object's address: the new one may be allocated there.)
    EXPECT_TRUE(eval("return loads").isNil()) << "a fresh environment";
    const lua::Value after = module().Import("counted");
    ASSERT_EQ(after.type(), lua::Value::Type::Table);
    // The count is 1 and not 2, because it began again from nil in the new environment.
    EXPECT_EQ(eval("return loads").asInteger(), 1);
    ASSERT_TRUE(KSFramework::Util::state().ScriptEnvironment);
    EXPECT_EQ(KSFramework::Util::state().ScriptEnvironment(), module().luaEnv())
        << "Util's diagnostics see the new one";
}

TEST_F(LuaModuleTest, ReCreateAndCloseEndTheGenerationWhileItsEnvironmentStillLives) {
    // Both functions share one signature, so one loop can cover both ways of ending a generation.
    for (const auto end : {&LuaModule::ReCreate, &LuaModule::Close}) {
        bool lived = false;
        // Fetched again in each pass, since the previous probe was destroyed with its generation.
        GenerationProbe& probe = base::World::current().get<GenerationProbe>();
        probe.table = eval("return {}").asTable();
        probe.environmentLived = &lived;
        end();
        // The flag starts as false and only the probe's destructor sets it. True therefore proves
        // two things: the destructor ran inside end(), and the environment was still alive then.
        // Closing the environment first would leave it false.
        EXPECT_TRUE(lived);
        EXPECT_EQ(base::World::current().find<GenerationProbe>(), nullptr) << "the piece went with the generation";
        // Close leaves no environment behind, so one is made again for whatever follows; after
        // ReCreate there already is one.
        if (!module().luaEnv()) LuaModule::ReCreate();
    }
}

TEST_F(LuaModuleTest, CloseRunsTheFinalizersNowAndLeavesTheModuleWithoutAnEnvironment) {
    // The global keeps the table reachable, so an ordinary collection would not finalize it; only
    // closing the Lua state runs this __gc.
    eval("kept = setmetatable({}, {__gc = function() print('finalized') end})");
    LuaModule::Close();
    EXPECT_EQ(console.count("finalized"), 1u);
    EXPECT_EQ(LuaModule::Instance().luaEnv(), nullptr) << "no environment is made behind the closing program's back";
    EXPECT_THROW(module().Import("counted"), std::logic_error);
    ASSERT_TRUE(KSFramework::Util::state().ScriptEnvironment);
    EXPECT_EQ(KSFramework::Util::state().ScriptEnvironment(), nullptr);

    // After Close an explicit ReCreate is the way back; asking for the instance does not bring the
    // environment back.
    LuaModule::ReCreate();
    EXPECT_EQ(module().Import("counted").type(), lua::Value::Type::Table);
}

TEST_F(LuaModuleTest, EachWorldHasItsOwnModuleAndSettings) {
    eval("mine = true");
    {
        base::World other;
        // Makes the other world the current one until the block ends, so the static calls inside
        // it reach that world's module. Being declared after the world, the scope ends first.
        base::WorldScope scope(other);
        EXPECT_EQ(LuaModule::state().ScriptClasses, nullptr);
        // Unlike after Close, the first Instance() in a new world does create an environment.
        lua::Env* otherEnv = LuaModule::Instance().luaEnv();
        ASSERT_NE(otherEnv, nullptr);
        EXPECT_TRUE(otherEnv->run("return mine", "other").front().isNil());
        EXPECT_TRUE(otherEnv->run("return KSFramework", "other").front().isNil()) << "no script classes were set there";
    }
    EXPECT_TRUE(eval("return mine").asBoolean());
    EXPECT_FALSE(eval("return KSFramework").isNil());
}

TEST_F(LuaModuleTest, PackagePathsAreEmpty) {
    EXPECT_EQ(eval("return package.path").asString(), "");
    EXPECT_EQ(eval("return package.cpath").asString(), "");
}

TEST_F(LuaModuleTest, TheNativeModulesWorkInTheFirstAndInARecreatedEnvironment) {
    std::ifstream file(KS_SCRIPT_DESCRIPTORS, std::ios::binary);
    ASSERT_TRUE(file) << KS_SCRIPT_DESCRIPTORS;
    // The extra parentheses keep this from being parsed as a function declaration. Together with
    // the binary mode above, the bytes arrive unchanged.
    const std::string descriptors((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    for (int generation = 0; generation < 2; ++generation) {
        if (generation > 0) LuaModule::ReCreate();
        // Set inside the loop and after ReCreate, because a new environment has none of the old
        // one's globals.
        env().globals().set("descriptors", lua::Value(descriptors));
        // Each generation gets a database of its own, items0.db and then items1.db, so the second
        // run does not meet the rows of the first.
        env().globals().set("databaseFile", lua::Value(game.file("data/items" + std::to_string(generation) + ".db").string()));
        try {
            EXPECT_TRUE(module().CallScript("natives").asBoolean()) << "generation " << generation;
        } catch (const lua::Error& error) {
            ADD_FAILURE() << "generation " << generation << ": " << error.what();
        }
    }
}

}  // namespace
