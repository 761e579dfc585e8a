// ScriptCaseRunTest — scripts whose file paths have capital letters boot
// the same in the editor as in the packed game, and a module is one table
// whatever the case its name is written in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDirectory.h"

namespace {

TEST(ScriptCaseRun, CapitalisedScriptFilesBootInTheEditorAndThePackedGameAlike) {
    app_testing::GameDirectory game;
    std::filesystem::remove_all(game.source() / "Lua" / "hotupdate");
    game.addScript("HotUpdate/HotUpdate", "casedmodules.lua");
    game.addScript("Tools/Counter", "counter.lua");
    game.pack();
    for (const std::vector<std::string>& mode : {std::vector<std::string>{}, std::vector<std::string>{"--editor"}}) {
        std::vector<std::string> options{"--frames", "2", "--fast"};
        options.insert(options.end(), mode.begin(), mode.end());
        const auto run = game.run(options);
        const std::string which = mode.empty() ? "packed" : "editor";
        ASSERT_EQ(run.status, 0) << which << ":\n" << run.out;
        EXPECT_NE(run.out.find("one module table: true\n"), std::string::npos) << which << ":\n" << run.out;
        EXPECT_NE(run.out.find("module body runs: 1\n"), std::string::npos) << which << ":\n" << run.out;
        EXPECT_NE(run.out.find("libraries still loaded: true\n"), std::string::npos) << which << ":\n" << run.out;
        EXPECT_NE(run.out.find("module body runs after an unload: 2\n"), std::string::npos) << which << ":\n" << run.out;
        EXPECT_EQ(run.out.find("[error]"), std::string::npos) << which << ":\n" << run.out;
    }
}

}  // namespace
