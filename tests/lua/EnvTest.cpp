// EnvTest — environments: print, module search through loaders and built-ins, running chunks.
#include "platform/lua/Env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/Console.h"
#include "platform/lua/Error.h"
#include "platform/lua/StaleHandle.h"
#include "support/TempDir.h"

namespace {

// Exercises a Lua environment from the host: running chunks, console output, error reports, module
// search, nested globals and disposal. Each test creates its own Env, so no globals or cached
// modules carry over. Module source comes from loaders, callbacks that receive a module name and
// return bytes, or nullopt to pass the request on. Some loaders record the names they are asked
// for, which lets a test tell a cached module from one that was fetched again.
base::Bytes bytes(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

// A Lua C function used as a module opener: it pushes the module's value and returns how many
// results it pushed, so require('answer') gives 42.
int openAnswer(lua_State* L) {
    lua_pushinteger(L, 42);
    return 1;
}

TEST(Env, PrintWritesOneConsoleMessagePerCallWithTabs) {
    lua::Env env;
    // Must exist before the chunk runs in order to catch its messages.
    base::ConsoleCapture console;
    env.run("print('a', 1, nil, true, 2.5) print()", "chunk");
    const auto messages = console.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].severity, base::Severity::Log);
    EXPECT_EQ(messages[0].text, "a\t1\tnil\ttrue\t2.5");
    // A print without arguments still produces a message, an empty one.
    EXPECT_EQ(messages[1].text, "");
}

TEST(Env, SearchesNothingOnDisk) {
    lua::Env env;
    const auto paths = env.run("return package.path, package.cpath", "chunk");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].asString(), "");
    EXPECT_EQ(paths[1].asString(), "");
    EXPECT_THROW(env.run("require('string_that_is_no_module')", "chunk"), lua::Error);
}

TEST(Env, LoadsNoNativeCodeFromDisk) {
    lua::Env env;
    EXPECT_TRUE(env.run("return package.loadlib", "chunk")[0].isNil());
    // Stock Lua installs four searchers, two of them for C libraries; neither of those is present
    // here.
    EXPECT_EQ(env.run("return #package.searchers", "chunk")[0].asInteger(), 3);  // preload, host, Lua files

    // A library file where package.cpath points is not even opened.
    testing_support::TempDir dir;
    dir.write("evil.so", "not a library");
    // Scripts can still assign package.cpath, so the protection must not depend on the path being
    // empty.
    env.run("package.cpath = '" + (dir.path() / "?.so").string() + "'", "chunk");
    try {
        env.run("require('evil')", "chunk");
        FAIL() << "the module was found";
    } catch (const lua::Error& error) {
        const std::string message = error.message();
        EXPECT_NE(message.find("module 'evil' not found"), std::string::npos) << message;
        // A search that had tried the path would list evil.so among the files it looked for, so
        // its absence shows that cpath was ignored.
        EXPECT_EQ(message.find("evil.so"), std::string::npos) << message;
    }
}

TEST(Env, RunReturnsEveryResultKeepingIntegersIntegers) {
    lua::Env env;
    // The doubled backslash leaves the escape to Lua, which builds a three-byte string with a zero
    // in the middle. The trailing nil counts as a result too, hence five.
    const auto results = env.run("return 7, 7.0, 'x\\0y', false, nil", "chunk");
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0].type(), lua::Value::Type::Integer);
    EXPECT_EQ(results[1].type(), lua::Value::Type::Number);
    // The explicit length is needed, as a plain C string would end at the zero byte.
    EXPECT_EQ(results[2].asString(), std::string("x\0y", 3));
    EXPECT_FALSE(results[3].asBoolean());
    EXPECT_TRUE(results[4].isNil());
}

TEST(Env, SyntaxAndRuntimeErrorsNameTheChunk) {
    lua::Env env;
    try {
        env.run("return +", "chunk");
        FAIL() << "no syntax error";
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("[string \"chunk\"]:1:"), std::string::npos) << error.what();
    }
    try {
        env.run("local t = nil\nreturn t.x", "chunk");
        FAIL() << "no runtime error";
    } catch (const lua::Error& error) {
        // The failing index is on the chunk's second line, and the position must say so.
        EXPECT_NE(std::string(error.message()).find("chunk\"]:2:"), std::string::npos) << error.message();
        EXPECT_NE(error.traceback().find("stack traceback:"), std::string::npos);
    }
}

TEST(Env, RefusesBinaryChunks) {
    lua::Env env;
    // string.dump yields precompiled bytecode, which run must reject even though this same
    // environment produced it.
    const auto dumped = env.run("return string.dump(function() return 1 end)", "chunk");
    EXPECT_THROW(env.run(dumped[0].asString(), "chunk"), lua::Error);
}

TEST(Env, LoadersAreAskedInOrderAndNullGoesOnToTheNext) {
    lua::Env env;
    std::vector<std::string> asked;
    env.addLoader([&](const std::string& name) -> std::optional<base::Bytes> {
        asked.push_back("first:" + name);
        if (name == "Shared") return bytes("return 'first'");
        return std::nullopt;
    });
    env.addLoader([&](const std::string& name) -> std::optional<base::Bytes> {
        asked.push_back("second:" + name);
        // Lua passes a module its own name as the first vararg, so Game/Only returns
        // 'second:Game/Only'. The answer for Shared is there to show that the first loader wins.
        if (name == "Shared" || name == "Game/Only") return bytes("return 'second:' .. ...");
        return std::nullopt;
    });
    const auto results = env.run("return require('Shared'), require('Game/Only'), require('Shared')", "chunk");
    EXPECT_EQ(results[0].asString(), "first");
    EXPECT_EQ(results[1].asString(), "second:Game/Only");
    EXPECT_EQ(results[2].asString(), "first");  // cached by require
    // Three requires cause three loader calls: Shared stops at the first loader, Game/Only falls
    // through to the second, and the repeated Shared asks nobody.
    EXPECT_EQ(asked, (std::vector<std::string>{"first:Shared", "first:Game/Only", "second:Game/Only"}));
}

TEST(Env, RequireGivesOneValueAndTrueForAModuleReturningNothing) {
    lua::Env env;
    env.addLoader([](const std::string& name) -> std::optional<base::Bytes> {
        if (name == "Empty") return bytes("local x = 1");
        return std::nullopt;
    });
    const auto results = env.run("return require('Empty')", "chunk");
    // Stock Lua 5.4 also returns loader data from require; here exactly one value must come back.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].asBoolean());
}

TEST(Env, LoadedModulesCarryTheModuleNameAsChunkName) {
    lua::Env env;
    env.addLoader([](const std::string& name) -> std::optional<base::Bytes> {
        // The error sits on the second line, so the expected position is the module name followed
        // by 2.
        if (name == "HotUpdate/HotUpdate") return bytes("local x = 1\nerror('broken')");
        if (name == "Bad") return bytes("return +");
        return std::nullopt;
    });
    try {
        env.run("require('HotUpdate/HotUpdate')", "chunk");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("HotUpdate/HotUpdate:2: broken"), std::string::npos) << error.what();
    }
    try {
        env.run("require('Bad')", "chunk");
        FAIL();
    } catch (const lua::Error& error) {
        // A module that was found but does not compile is reported as a load failure, not as a
        // missing module.
        EXPECT_NE(std::string(error.what()).find("error loading module 'Bad' from a host loader"), std::string::npos)
            << error.what();
    }
}

TEST(Env, MissingModuleErrorListsTheHostLoadersAndALoaderExceptionIsALuaError) {
    lua::Env env;
    env.addLoader([](const std::string& name) -> std::optional<base::Bytes> {
        // A C++ exception in a loader must become an ordinary Lua error that pcall can catch, with
        // its text kept.
        if (name == "Throws") throw std::runtime_error("bundle unreadable");
        return std::nullopt;
    });
    try {
        env.run("require('Nowhere')", "chunk");
        FAIL();
    } catch (const lua::Error& error) {
        EXPECT_NE(std::string(error.what()).find("no host loader has 'Nowhere'"), std::string::npos) << error.what();
    }
    const auto caught = env.run("return pcall(require, 'Throws')", "chunk");
    EXPECT_FALSE(caught[0].asBoolean());
    EXPECT_NE(caught[1].asString().find("bundle unreadable"), std::string::npos);
}

TEST(Env, BuiltinModulesComeBeforeHostLoaders) {
    lua::Env env;
    // This loader answers to every name, so 42 can only come from the built-in.
    env.addLoader([](const std::string&) -> std::optional<base::Bytes> { return bytes("return 'loader'"); });
    env.addBuiltin("answer", openAnswer);
    EXPECT_EQ(env.run("return require('answer')", "chunk")[0].asInteger(), 42);
}

TEST(Env, EnsureTableMakesNestedGlobalsOnceAndRejectsNonTables) {
    lua::Env env;
    env.ensureTable("Velkarion.SDK").set("Version", 3);
    // The second call must find the existing table; a fresh one would lose Version.
    env.ensureTable("Velkarion.SDK");
    EXPECT_EQ(env.run("return Velkarion.SDK.Version", "chunk")[0].asInteger(), 3);
    env.run("Base = 5", "chunk");
    // Base holds a number, so the path cannot continue through it and the call throws instead of
    // overwriting it.
    EXPECT_THROW(env.ensureTable("Base.KTool"), lua::Error);
}

TEST(Env, DisposedEnvironmentRefusesUse) {
    lua::Env env;
    env.dispose();
    // Disposing twice is allowed and changes nothing.
    env.dispose();
    EXPECT_TRUE(env.disposed());
    EXPECT_THROW(env.run("return 1", "chunk"), lua::StaleHandle);
    EXPECT_THROW(env.globals(), lua::StaleHandle);
}

}  // namespace

// import keeps a cache of its own above require's and folds names to lower case before it asks the
// loaders.
TEST(EnvImport, CachesPerLowerCaseNameUntilCleared) {
    lua::Env env;
    std::vector<std::string> asked;
    env.addLoader([&asked](const std::string& name) -> std::optional<base::Bytes> {
        asked.push_back(name);
        // The global `loads` counts how often the module body runs, so a second run would return
        // 2.
        if (name == "net/network") return bytes("loads = (loads or 0) + 1 return {loads = loads}");
        if (name == "empty") return bytes("");
        return std::nullopt;
    });
    const lua::Value first = env.import("Net/Network");
    ASSERT_EQ(first.type(), lua::Value::Type::Table);
    EXPECT_TRUE(env.import("net/NETWORK") == first) << "one module for both spellings";
    EXPECT_EQ(asked, std::vector<std::string>{"net/network"});
    EXPECT_TRUE(env.import("Empty").asBoolean()) << "a module that returns nothing is true, and cached";
    env.import("empty");
    // Two names in total, net/network and empty: the second import of the empty module came from
    // the cache.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_THROW(env.import("missing"), lua::Error);

    // Only import's cache is emptied. The next import goes through require, which still has the
    // module, so the body does not run again and loads stays 1.
    env.clearImports();
    EXPECT_EQ(env.import("net/network").asTable().get("loads").asInteger(), 1) << "require's own cache still holds it";
    EXPECT_EQ(env.require("net/network").asTable().get("loads").asInteger(), 1);
}
