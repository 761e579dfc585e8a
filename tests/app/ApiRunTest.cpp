// ApiRunTest — `kshost api` as a game team runs it: the annotation files are
// valid Lua that declares every namespace, and known members read as the
// glue registers them; the listing names classes, bases, kinds and types,
// and enumerations with their values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/lua/Env.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Runs the program as a child process and compares the text it produces with exact fragments. The
// annotation test writes one Lua file per root namespace, runs them all in a single environment so
// that a last chunk can probe the globals they left, then searches the files' text. The listing
// test reads standard output instead and walks its class headers in order. The usage test looks at
// the exit status alone. Each test starts its own process, so they can run in any order.
TEST(ApiRun, AnnotationFilesAreLuaAndDescribeKnownMembers) {
    TempDir dir;
    const fs::path out = dir.path() / "annotations";
    const auto run = testing_support::runProgram(KS_KSHOST, {"api", "--luals", out.string()}, 60);
    // Fatal, because everything below reads files that a failed run may not have written.
    ASSERT_EQ(run.status, 0) << run.out;

    lua::Env env;
    for (const char* root : {"Base", "Engine", "KSFramework", "UI"}) {
        const fs::path file = out / (std::string(root) + ".lua");
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_NO_THROW(env.run(TempDir::read(file), root)) << file;
    }
    // Every declaration ran: the tables and functions are where scripts find them.
    const lua::Results declared = env.run(R"(
        return type(KSFramework.Main.Restarted), type(KSFramework.ResMgr.GetPrefab),
               type(KSFramework.ObjectUtil.Destroy), type(UI.Button), type(Engine.AudioSource)
    )", "declared");
    // Fatal as well: the checks below index up to declared[4].
    ASSERT_EQ(declared.size(), 5u);
    EXPECT_EQ(declared[0].asString(), "function");
    EXPECT_EQ(declared[1].asString(), "function");
    EXPECT_EQ(declared[2].asString(), "function");
    EXPECT_EQ(declared[3].asString(), "table");
    EXPECT_EQ(declared[4].asString(), "table");

    const std::string framework = TempDir::read(out / "KSFramework.lua");
    // The fragment spans two lines, so it also pins their order: the field has to follow its class
    // line directly.
    EXPECT_NE(framework.find("---@class KSFramework.Main : Engine.Component\n"
                             "---@field EditorEnableHotUpdate boolean static field\n"),
              std::string::npos);
    EXPECT_NE(framework.find("---@return boolean\nfunction KSFramework.Main.Restarted() end\n"), std::string::npos);
    // The colon makes this an instance method with an implicit self, so p1 is the first argument
    // after the object. Restarted above is static and is declared with a dot.
    EXPECT_NE(framework.find("---@param p1 string\n---@return Engine.Object\n"
                             "function KSFramework.ResMgr:GetPrefab(p1) end\n"),
              std::string::npos);
    // An overloaded method is declared once: the first signature supplies the param lines, the
    // second becomes an overload line. The listing shows the same pair as two numbered entries.
    EXPECT_NE(framework.find("---@param p1 Engine.SceneObject\n---@overload fun(p1: Engine.Component)\n"
                             "function KSFramework.ObjectUtil.Destroy(p1) end\n"),
              std::string::npos);
    // An overload placed on the class table itself describes calling the class, here with a string
    // to get a ByteBuffer.
    EXPECT_NE(framework.find("---@overload fun(p1: string): KSFramework.ByteBuffer\nKSFramework.ByteBuffer = {}\n"),
              std::string::npos);
    EXPECT_NE(TempDir::read(out / "Engine.lua").find("---@class Engine.AudioSource : Engine.Component\n"),
              std::string::npos);
    EXPECT_NE(TempDir::read(out / "UI.lua").find("---@class UI.Button : UI.Label\n"), std::string::npos);
    // The fragment runs to the closing brace, so a second value in this enumeration would fail the
    // check.
    EXPECT_NE(framework.find("---@enum KSFramework.XluaEventType\nKSFramework.XluaEventType = {\n    LoginSuccess = 0,\n}\n"),
              std::string::npos);
}

TEST(ApiRun, TheListingGivesEachClassItsBaseAndEachMemberItsKindAndSignature) {
    // With the streams apart, messages on standard error cannot break up the fragments searched in
    // run.out; a failure prints run.err instead.
    const auto run = testing_support::runProgram(KS_KSHOST, {"api", "--list"}, 60, testing_support::Streams::Apart);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("class KSFramework.Main : Engine.Component\n"
                           "  static field EditorEnableHotUpdate: boolean\n"),
              std::string::npos);
    EXPECT_NE(run.out.find("  static method Restarted() -> boolean\n"), std::string::npos);
    EXPECT_NE(run.out.find("  method GetData(string) -> string\n"), std::string::npos);
    EXPECT_NE(run.out.find("  static field Instance: KSFramework.ResMgr\n"), std::string::npos);
    EXPECT_NE(run.out.find("  static method Destroy(Engine.SceneObject)  [overload 1 of 2]\n"
                           "  static method Destroy(Engine.Component)  [overload 2 of 2]\n"),
              std::string::npos);

    // Open-ended, unlike the enumeration check above: more values may follow Trace.
    EXPECT_NE(run.out.find("enum KSFramework.LogLevel\n  value All = 0\n  value Trace = 1\n"), std::string::npos);

    // Blocks come sorted by class name.
    std::string previous;
    // The first search has no leading line feed, so it can find a header at the very start of the
    // output; later ones need it and match only at line starts.
    for (std::size_t at = run.out.find("class "); at != std::string::npos; at = run.out.find("\nclass ", at + 1)) {
        // Skips "\nclass " (7 characters) or "class " (6). For "class KSFramework.Main :
        // Engine.Component" at 0, start is 6 and the name ends at the next space:
        // "KSFramework.Main".
        const std::size_t start = run.out[at] == '\n' ? at + 7 : at + 6;
        const std::string name = run.out.substr(start, run.out.find_first_of(" \n", start) - start);
        // Strictly less, so a class listed twice fails too. The empty initial value sorts before
        // any name, which lets the first one pass.
        EXPECT_LT(previous, name);
        previous = name;
    }
}

TEST(ApiRun, AskingForNeitherOrBothFormsIsAUsageError) {
    EXPECT_EQ(testing_support::runProgram(KS_KSHOST, {"api"}).status, 2);
    EXPECT_EQ(testing_support::runProgram(KS_KSHOST, {"api", "--list", "--luals", "dir"}).status, 2);
}

}  // namespace
