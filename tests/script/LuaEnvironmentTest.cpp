// LuaEnvironmentTest — what scripts see of the host's environment behaves as
// stock Lua 5.3 (print, the first line of a script file, lua-cjson's module
// names), and what the host leaves out (native code, binary chunks) fails
// with an error that says so.
#include <gtest/gtest.h>

#include <string>

#include "ScriptFixture.h"
#include "platform/lua/Error.h"

namespace {

// Runs small Lua chunks in the fixture's environment and compares their results, console output
// and error messages with fixed text. errorOf turns an expected failure into its message, in which
// the tests look for a fragment. Script files go through writeScript and are loaded by require or
// CallScript. The loops that replace tostring or rewrite firstline.lua call ReCreate for each
// case, so neither a changed global nor a cached module reaches the next one.
class LuaEnvironmentTest : public ScriptFixture {
protected:
    // The message of the error `code` raises, or a failure.
    static std::string errorOf(const std::string& code) {
        // Only lua::Error counts as the expected failure; an exception of another type passes
        // through to the test and fails it there.
        try {
            eval(code);
        } catch (const lua::Error& error) {
            return error.message();
        }
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on; the chunk's text tells which case raised nothing.
        ADD_FAILURE() << "no error from: " << code;
        return "";
    }
};

TEST_F(LuaEnvironmentTest, PrintConvertsThroughTheGlobalTostringAsItIsAtTheCall) {
    const struct {
        const char* code;
        const char* printed;
    } cases[] = {
        {"print(1, nil, 'x', true)", "1\tnil\tx\ttrue"},
        {"tostring = function(v) return '<' .. type(v) .. '>' end print(1, nil, 'x')", "<number>\t<nil>\t<string>"},
        // A number is a string to print, as to the rest of the library.
        {"tostring = function() return 7 end print('a', 'b')", "7\t7"},
        {"local t = setmetatable({}, {__tostring = function() return 'shown' end}) print(t)", "shown"},
    };
    for (const auto& c : cases) {
        // Drops the tostring that the previous case installed. The console is cleared after it, so
        // that the count below covers this case's chunk alone.
        KSFramework::LuaModule::ReCreate();
        console.clear();
        eval(c.code);
        // One print makes one message however many arguments it has: in the second case the
        // replaced tostring runs three times and its answers are joined by tabs. The assertion
        // also guards the index in the next line.
        ASSERT_EQ(console.messages().size(), 1u) << c.code;
        EXPECT_EQ(console.messages()[0].text, c.printed) << c.code;
    }
}

TEST_F(LuaEnvironmentTest, PrintFailsAsStockLuaDoesWhenTostringGivesNoString) {
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        {"tostring = function() return {} end print(1)", "'tostring' must return a string to 'print'"},
        {"tostring = function() end print(1)", "'tostring' must return a string to 'print'"},
        {"tostring = nil print(1)", "attempt to call a nil value"},
    };
    for (const auto& c : cases) {
        KSFramework::LuaModule::ReCreate();
        console.clear();
        EXPECT_NE(errorOf(c.code).find(c.message), std::string::npos) << c.code;
        // The conversion fails before anything is written, so a failed print must leave no partial
        // line on the console.
        EXPECT_TRUE(console.messages().empty()) << c.code;
    }
}

TEST_F(LuaEnvironmentTest, AFirstLineStartingWithAHashIsSkippedAndLinesKeepTheirNumbers) {
    const struct {
        const char* source;
        lua_Integer line;  // where the module's "return" stands
    } cases[] = {
        {"#!/usr/bin/env lua\nreturn debug.getinfo(1, 'l').currentline\n", 2},
        {"# a comment with a carriage return\r\nreturn debug.getinfo(1, 'l').currentline\n", 2},
        {"#\n\nreturn debug.getinfo(1, 'l').currentline\n", 3},
        // The byte-order mark goes first, then the first line, as stock Lua reads a file.
        {"\xEF\xBB\xBFreturn debug.getinfo(1, 'l').currentline\n", 1},
        {"\xEF\xBB\xBF#!/usr/bin/lua\nreturn debug.getinfo(1, 'l').currentline\n", 2},
    };
    for (const auto& c : cases) {
        writeScript("firstline.lua", c.source);
        // All cases use the module name firstline, and require would answer from its cache after
        // the first; the new environment makes it read the rewritten file.
        KSFramework::LuaModule::ReCreate();
        try {
            EXPECT_EQ(module().CallScript("firstline").asInteger(), c.line) << c.source;
        } catch (const lua::Error& error) {
            ADD_FAILURE() << c.source << ": " << error.what();
        }
    }
}

// The sources put the hash on the second line, behind a space, and behind an empty first line. In
// none of them is it the first character of the file, so it reaches the Lua parser, which rejects
// it.
TEST_F(LuaEnvironmentTest, OnlyTheFirstLineMayStartWithAHash) {
    for (const char* source :
         {"return 1\n#!/usr/bin/lua\n", " #!/usr/bin/lua\nreturn 1\n", "\n#!/usr/bin/lua\nreturn 1\n"}) {
        writeScript("firstline.lua", source);
        KSFramework::LuaModule::ReCreate();
        EXPECT_NE(errorOf("require('firstline')").find("error loading module 'firstline'"), std::string::npos)
            << source;
    }
}

// The source has no newline at its end, so skipping the line must also stop at the end of the
// text. What remains is an empty chunk, for which require gives true.
TEST_F(LuaEnvironmentTest, AScriptHoldingOnlyAHashLineIsAModuleThatReturnsNothing) {
    writeScript("firstline.lua", "#!/usr/bin/lua");
    EXPECT_TRUE(module().CallScript("firstline").asBoolean());
}

TEST_F(LuaEnvironmentTest, APrecompiledScriptModuleIsRefusedSayingSo) {
    const std::string compiled = eval("return string.dump(function() return 1 end)").asString();
    // The second source hides the binary chunk behind a hash line: the check for precompiled code
    // must look at what is left after that line is skipped, not at the first byte of the file.
    for (const std::string& source : {compiled, "#!/usr/bin/lua\n" + compiled}) {
        // No ReCreate is needed between the two sources, since a load that failed leaves no entry
        // in package.loaded and the next require reads the file again.
        writeScript("compiled.lua", source);
        const std::string message = errorOf("require('compiled')");
        EXPECT_NE(message.find("the script compiled.lua is a precompiled chunk; "
                               "this host loads scripts from source text only"),
                  std::string::npos)
            << message;
    }
    // Only modules must be source text: load takes a binary chunk, as in stock Lua.
    EXPECT_EQ(env().run("return load(...)()", "test", {lua::Value(compiled)}).front().asInteger(), 1);
}

TEST_F(LuaEnvironmentTest, CJsonAnswersToLuaCJsonsOwnNames) {
    EXPECT_TRUE(eval("return rawequal(require('cjson'), require('CJson'))").asBoolean())
        << "one module, one configuration";
    EXPECT_EQ(eval("return require('cjson').encode({1, 2})").asString(), "[1,2]");
    EXPECT_NE(errorOf("require('cjson').decode('{broken')").find("Expected"), std::string::npos);

    // The failing calls are stored in locals first, so that each contributes exactly a value and a
    // message to the return list. Results 2 and 4 are the nil values, 3 and 5 the messages that
    // explain them.
    const lua::Results safe = env().run(R"(
        local safe = require('cjson.safe')
        local decoded, decodeError = safe.decode('{broken')
        local encoded, encodeError = safe.encode(print)
        return rawequal(safe, require('cjson')), safe.decode('[3]')[1], decoded, decodeError, encoded, encodeError
    )", "test");
    // Nil results count too; without all six the indexes below would run past the end.
    ASSERT_EQ(safe.size(), 6u);
    EXPECT_FALSE(safe[0].asBoolean()) << "the safe module is a module of its own, as in lua-cjson";
    EXPECT_EQ(safe[1].asInteger(), 3);
    EXPECT_TRUE(safe[2].isNil());
    EXPECT_NE(safe[3].asString().find("Expected"), std::string::npos) << safe[3].asString();
    EXPECT_TRUE(safe[4].isNil());
    EXPECT_NE(safe[5].asString().find("Cannot serialise function"), std::string::npos) << safe[5].asString();
}

TEST_F(LuaEnvironmentTest, RequireOfANativeModuleSaysNativeModulesAreNotAvailable) {
    for (const char* name : {"lfs", "socket.core"}) {
        const std::string message = errorOf(std::string("require('") + name + "')");
        // The error gathers the reports of the searchers: the general "not found" line and the
        // native searcher's reason. The case socket.core checks that a dotted name is reported
        // whole.
        EXPECT_NE(message.find(std::string("module '") + name + "' not found"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("no native module '") + name +
                               "': native modules are not available in this host"),
                  std::string::npos)
            << message;
    }
    // A script module of that name still comes first.
    writeScript("lfs.lua", "return 'the script'\n");
    // The failed require above cached nothing for lfs, so the same environment searches again and
    // now finds the script before the native searcher is asked.
    EXPECT_EQ(eval("return require('lfs')").asString(), "the script");
}

TEST_F(LuaEnvironmentTest, LoadlibAnswersAsAStockLuaWithoutDynamicLibraries) {
    // loadlib reports a library it cannot load by returning nil, a message and a kind, without
    // raising an error. Leaving out the function name is a misuse of the call and does raise one,
    // as the last check shows.
    const lua::Results results = env().run("return package.loadlib('lfs.so', 'luaopen_lfs')", "test");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].isNil());
    EXPECT_EQ(results[1].asString(),
              "cannot load 'lfs.so' (luaopen_lfs): native modules are not available in this host");
    EXPECT_EQ(results[2].asString(), "absent");
    EXPECT_NE(errorOf("package.loadlib('lfs.so')").find("bad argument #2 to 'loadlib'"), std::string::npos);
}

}  // namespace
