// GameDirectory — copies, packs and runs a game directory with the program.
#include "GameDirectory.h"

#include <gtest/gtest.h>

namespace app_testing {

namespace fs = std::filesystem;

// Builds a throwaway game in steps: the constructor copies the sample sources, addScript swaps
// scripts in that copy, pack turns it into app/, and run starts the program on the result. Scripts
// must be added before pack() to be part of the packed game.
GameDirectory::GameDirectory() { fs::copy(KS_SAMPLE_SOURCE, source(), fs::copy_options::recursive); }

void GameDirectory::useHotUpdateScript(const std::string& fixture) const { addScript("hotupdate/hotupdate", fixture); }

void GameDirectory::addScript(const std::string& module, const std::string& fixture) const {
    // The module "templates/world" becomes Product/Lua/templates/world.lua.
    const fs::path script = source() / "Lua" / (module + ".lua");
    fs::create_directories(script.parent_path());
    fs::copy_file(fs::path(KS_FIXTURES) / "app" / fixture, script, fs::copy_options::overwrite_existing);
}

void GameDirectory::pack() const {
    const auto packed =
        testing_support::runProgram(KS_KSHOST, {"pack", source().string(), (root() / "app").string()}, 60);
    // A fatal failure returns from pack() only; the calling test goes on unless it checks for it.
    ASSERT_EQ(packed.status, 0) << packed.out;
}

testing_support::ProgramResult GameDirectory::run(const std::vector<std::string>& options) const {
    std::vector<std::string> arguments{"run", root().string(), "--data", documents().string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return testing_support::runProgram(KS_KSHOST, arguments, 60);
}

// Trailing line feeds are dropped first, so "a\nb\n\n" gives "b"; empty output gives an empty
// string.
std::string lastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace app_testing
