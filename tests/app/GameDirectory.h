// GameDirectory — a game directory of its own for one test: the sample
// game's sources with chosen scripts replaced, packed into app/ by the
// kshost program, and a document directory beside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace app_testing {

class GameDirectory {
public:
    // A copy of the sample game's source tree under Product/.
    GameDirectory();

    const std::filesystem::path& root() const { return root_.path(); }
    const std::filesystem::path& documents() const { return documents_.path(); }
    std::filesystem::path source() const { return root() / "Product"; }

    // Replaces the hot-update script by the fixture tests/fixtures/app/<fixture>.
    void useHotUpdateScript(const std::string& fixture) const;
    // Adds the fixture as the script of that module path ("templates/world").
    void addScript(const std::string& module, const std::string& fixture) const;
    // Runs `kshost pack Product app`; the test fails when the pack does.
    void pack() const;
    // Runs `kshost run` on the game with the document directory and `options`.
    testing_support::ProgramResult run(const std::vector<std::string>& options) const;

private:
    testing_support::TempDir root_;
    testing_support::TempDir documents_;
};

// The last line `output` holds (without its line feed).
std::string lastLine(const std::string& output);

}  // namespace app_testing
