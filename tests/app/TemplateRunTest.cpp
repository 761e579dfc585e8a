// TemplateRunTest — templates with components load in a real run of a
// packed game, and scripts use them as scene objects.
#include <gtest/gtest.h>

#include "GameDirectory.h"

namespace {

TEST(TemplateRun, PackedTemplateWithComponentsIsASceneObjectForScripts) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("templates.lua");
    game.addScript("templates/world", "world.lua");
    game.pack();
    const auto run = game.run({"--frames", "3", "--fast"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("template child /Beacon/WorldMap"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("attached copy /Ground/WorldMap/WorldMap"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("world started"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
