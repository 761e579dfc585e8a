// ScriptMembersRunTest — host members as scripts see them in a real run of a
// packed game: the network manager's post routine, the template cache and
// the avatar pictures, and the place an error line from a script names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameDirectory.h"
#include "platform/engine/Texture2D.h"

namespace {

// Each check searches the whole output, so the order of the script's lines is not tested, only
// that each one appears or stays away.
TEST(ScriptMembersRun, ThePostRoutineIsNilUntilAPostAndAgainOnceStopped) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("network.lua");
    game.pack();
    const auto run = game.run({"--frames", "4", "--fast"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("post routine before a post: nil"), std::string::npos) << run.out;
    // A line that must be absent would also be missing had the script stopped early; the lines
    // required around it show that the script got as far as the running and the stopped post.
    EXPECT_EQ(run.out.find("an empty routine reads as a routine"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("post routine running: true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("post routine once stopped: nil"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("the stopped post called back"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

TEST(ScriptMembersRun, TheTemplateCacheHoldsWhatTheLoaderGivesAndAvatarsAreUiTextures) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("assets.lua");
    game.pack();
    // 6 by 3 pixels of 4 bytes make 72 bytes, all 200. Width and height differ, so the "6 pixels"
    // expected below cannot be the height.
    const base::Bytes jpeg = engine::Texture2D("avatar", 6, 3, base::Bytes(6 * 3 * 4, 200)).encodeToJpeg(90);
    std::filesystem::create_directories(game.documents() / "Head");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // picture is complete on disk before the run starts. It creates no directories, hence the
    // create_directories before it.
    std::ofstream(game.documents() / "Head/7.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));

    const auto run = game.run({"--frames", "100000", "--fast"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("cached template is the loaded one: true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cached template is a Engine.SceneObject"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("avatar 7_1 at 1 is a UI.Texture of 6 pixels"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("avatar cached as given: true"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

TEST(ScriptMembersRun, ErrorLinesFromAScriptNameItsFileAndLine) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("errorplace.lua");
    game.pack();
    const auto run = game.run({"--frames", "2", "--fast"});
    // The script logs an error and a failed assertion, yet the status stays 0. This test therefore
    // has no check against "[error]", unlike the two above.
    EXPECT_EQ(run.status, 0) << run.out;
    // Start is called by the host, so Lua names it by where it starts.
    const auto line = [](int number) {
        return "hotupdate/hotupdate:" + std::to_string(number) + "\tfunction <hotupdate/hotupdate:10>";
    };
    // The blank line is part of the match, so the script's own place must come directly after the
    // message, with no other stack entry between them.
    EXPECT_NE(run.out.find("the script broke 1\n\n" + line(11)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Assert Failed! the script's assertion\n\n" + line(12)), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("LogGlue_lua.cpp"), std::string::npos) << run.out;
}

}  // namespace
