// RoutineRunTest — scripts run the stepped routines the host hands out, on
// the components they hold, in a real run of a packed game.
#include <gtest/gtest.h>

#include "GameDirectory.h"

namespace {

TEST(RoutineRun, HotUpdateScriptLoadsThroughRoutinesOnItsComponents) {
    app_testing::GameDirectory game;
    game.useHotUpdateScript("routines.lua");
    game.pack();
    const auto run = game.run({"--frames", "2", "--fast"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("template loaded by a routine: true"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("material loaded by a routine: true"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
