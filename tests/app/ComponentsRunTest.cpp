// ComponentsRunTest — every engine component class that the script API
// lists is one a script can add to a scene object by name and read back, in
// a real run of a packed game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "GameDirectory.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

// The classes of `kshost api`'s Engine declarations that derive from
// Engine.Component, without the bases every component shares.
std::set<std::string> engineComponentClasses() {
    testing_support::TempDir dir;
    const auto api = testing_support::runProgram(KS_KSHOST, {"api", "--luals", dir.path().string()}, 60);
    EXPECT_EQ(api.status, 0) << api.out;
    const std::string declarations = testing_support::TempDir::read(dir.path() / "Engine.lua");
    std::map<std::string, std::string> baseOf;
    const std::regex declaration(R"(---@class (Engine\.\w+) : (Engine\.\w+)\n)");
    for (std::sregex_iterator at(declarations.begin(), declarations.end(), declaration), end; at != end; ++at)
        baseOf[(*at)[1]] = (*at)[2];
    std::set<std::string> components;
    for (const auto& [name, base] : baseOf) {
        std::string up = base;
        while (up != "Engine.Component" && baseOf.contains(up)) up = baseOf[up];
        if (up == "Engine.Component" && name != "Engine.Behaviour") components.insert(name);
    }
    return components;
}

TEST(ComponentsRun, ScriptsAddEveryEngineComponentClassByNameAndReadItBack) {
    const std::set<std::string> classes = engineComponentClasses();
    for (const char* known : {"Engine.AudioSource", "Engine.VideoPlayer", "Engine.Camera", "Engine.MeshRenderer"})
        ASSERT_TRUE(classes.contains(known)) << known;

    app_testing::GameDirectory game;
    game.useHotUpdateScript("components.lua");
    std::ofstream names(game.source() / "Lua" / "componentnames.lua");
    names << "return {\n";
    for (const std::string& name : classes) names << "    \"" << name << "\",\n";
    names << "}\n";
    names.close();
    game.pack();

    const auto run = game.run({"--frames", "2", "--fast"});
    ASSERT_EQ(run.status, 0) << run.out;
    for (const std::string& full : classes)
        for (const std::string& name : {full, full.substr(full.find('.') + 1)})
            EXPECT_NE(run.out.find("added and read back " + name + "\n"), std::string::npos) << name << ":\n" << run.out;
    EXPECT_NE(run.out.find("source volume read back: 0.25"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[error]"), std::string::npos) << run.out;
}

}  // namespace
