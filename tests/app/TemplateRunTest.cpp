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
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("template child /Beacon/WorldMap"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("attached copy /Ground/WorldMap/WorldMap"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("world started"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
}

}  // namespace
