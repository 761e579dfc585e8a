// DirectoryRunTest — the directories a run uses: --data is taken from the
// working directory the program started in, the default document directory
// is the one --help names, and a game directory without in-app files is
// told which pack makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameDirectory.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// `kshost ARGUMENTS` started in `directory` with `environment` ("NAME=VALUE",
// or "-u NAME" pairs to remove one) through env(1).
testing_support::ProgramResult runIn(const fs::path& directory, const std::vector<std::string>& environment,
                                     const std::vector<std::string>& arguments) {
    // env reads its own options and the NAME=VALUE entries up to the first other word, which it
    // runs as the program. So the working directory and environment have to come before kshost,
    // and kshost before its own arguments: env -C DIR -u XDG_DATA_HOME HOME=... kshost run ...
    std::vector<std::string> command{"-C", directory.string()};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(KS_KSHOST);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testing_support::runProgram("env", command, 60);
}

// googletest makes a new fixture object for every test, so each one packs its own game and starts
// with an empty working directory.
class DirectoryRun : public testing::Test {
protected:
    void SetUp() override { game.pack(); }
    // Puts the fixed arguments in front of `options`. No --data is added here, so a run made with
    // empty options has to choose its document directory itself.
    std::vector<std::string> runOf(std::vector<std::string> options) const {
        options.insert(options.begin(), {"run", game.root().string(), "--frames", "1", "--fast"});
        return options;
    }
    app_testing::GameDirectory game;
    testing_support::TempDir work;
};

TEST_F(DirectoryRun, ARelativeDataDirectoryIsTakenFromTheWorkingDirectory) {
    const auto run = runIn(work.path(), {}, runOf({"--data", "documents/mine"}));
    ASSERT_EQ(run.status, 0) << run.out;
    // The cache folder is the sign that the run really used this directory for its documents.
    EXPECT_TRUE(fs::is_directory(work.path() / "documents/mine/cache")) << run.out;
    EXPECT_FALSE(fs::exists(game.root() / "documents")) << "not under the game directory the run moves into";
}

TEST_F(DirectoryRun, TheDefaultDocumentDirectoryIsTheOneTheHelpNames) {
    const std::string name = game.root().filename().string();
    const fs::path xdg = work.path() / "xdg";
    const fs::path home = work.path() / "home";
    const fs::path temporary = work.path() / "tmp";
    // Each case pairs an environment with the one directory it must lead to. An empty
    // XDG_DATA_HOME has to count as unset, and the "-u" entries keep variables of the test's own
    // environment from leaking in.
    const struct {
        const char* what;
        std::vector<std::string> environment;
        fs::path documents;
    } cases[] = {
        {"XDG_DATA_HOME", {"XDG_DATA_HOME=" + xdg.string(), "HOME=" + home.string()}, xdg / "kshost" / name},
        {"HOME", {"-u", "XDG_DATA_HOME", "HOME=" + home.string()}, home / ".local/share/kshost" / name},
        {"an empty XDG_DATA_HOME", {"XDG_DATA_HOME=", "HOME=" + home.string()}, home / ".local/share/kshost" / name},
        {"neither", {"-u", "XDG_DATA_HOME", "-u", "HOME", "TMPDIR=" + temporary.string()},
         temporary / "kshost-data" / name},
    };
    // Only the TMPDIR directory is made beforehand; the run has to create missing parents under
    // xdg and home itself.
    fs::create_directories(temporary);
    const auto help = testing_support::runProgram(KS_KSHOST, {"--help"});
    for (const char* named : {"$XDG_DATA_HOME/kshost/NAME", "$HOME/.local/share/kshost/NAME", "kshost-data/NAME"})
        EXPECT_NE(help.out.find(named), std::string::npos) << named << "\n" << help.out;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = runIn(work.path(), c.environment, runOf({}));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(fs::is_directory(c.documents / "cache")) << run.out;
        // The HOME case and the empty XDG_DATA_HOME case expect the same path, so a directory left
        // by one would let the other pass without creating anything. The temporary directory
        // itself stays, since TMPDIR names it.
        fs::remove_all(xdg);
        fs::remove_all(home);
        fs::remove_all(temporary / "kshost-data");
    }
}

TEST(DirectoryRunWithoutApp, NamesThePackThatMakesTheInAppFiles) {
    app_testing::GameDirectory game;  // its sources in Product/, never packed
    const auto run = game.run({"--frames", "1", "--fast"});
    EXPECT_EQ(run.status, 1) << run.out;
    // Product/ exists here, so the suggested command can be complete, with the real source path
    // filled in.
    EXPECT_EQ(app_testing::lastLine(run.out),
              "kshost: the game directory " + game.root().string() + " has no app/ folder of in-app files; `kshost pack " +
                  game.source().string() + " " + (game.root() / "app").string() + "` makes it");

    // Without a Product/ folder there is no source to name, and the hint keeps the placeholder
    // SRC.
    testing_support::TempDir bare;
    const auto sourceless = testing_support::runProgram(KS_KSHOST, {"run", bare.path().string(), "--frames", "1"}, 60);
    EXPECT_EQ(sourceless.status, 1) << sourceless.out;
    EXPECT_NE(app_testing::lastLine(sourceless.out)
                  .find("; `kshost pack SRC " + (bare.path() / "app").string() + "` makes it from the game's source tree SRC"),
              std::string::npos)
        << sourceless.out;
}

}  // namespace
