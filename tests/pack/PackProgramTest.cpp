// The kshost program's pack and inspect commands, run for real: exit codes,
// progress as plain lines or as one line rewritten on a terminal, the
// message for a bad tree on standard error, and inspect's listing.
#include "PackFixture.h"
#include "support/ProgramRun.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/DeadProcess.h"

namespace pack_test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Runs the built kshost program as a child process and checks what a user would see: the exit
// status, standard output and standard error. The Program tests pack the fixture's source tree
// from src() into out(), then read the messages or look at what is left in the directory.
// PackedGame goes on to start a packed game with the run command, and ProgramUsage feeds in wrong
// arguments. The statuses expected are 0 for success, 1 for work that failed and 2 for wrong
// usage.
testing_support::ProgramResult runProgram(const std::vector<std::string>& args) {
    return testing_support::runProgram(KS_KSHOST_PROGRAM, args, 30, testing_support::Streams::Apart);
}

testing_support::ProgramResult runOnTerminal(const std::vector<std::string>& args, unsigned short columns) {
    return testing_support::runOnTerminal(KS_KSHOST_PROGRAM, args, columns);
}

class Program : public PackFixture {};

TEST_F(Program, PackShowsEachStepOnALineWhenOutputIsNoTerminal) {
    const auto run = runProgram({"pack", src().string(), out().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Seven steps come from one for the scripts, five for the bundles and one for the closing
    // files, so a new bundle in the fixture changes every total here.
    EXPECT_THAT(run.out, StartsWith("[1/7] scripts of Lua/ (2)\n[2/7] bundle UI/Login (5 assets)\n"));
    EXPECT_THAT(run.out, HasSubstr("\n[7/7] version.txt, stage, config.json\npacked 2 scripts and 5 bundles (10 assets, "));
    // A carriage return here would mean that the rewriting meant for terminals had reached a pipe
    // or a log.
    EXPECT_THAT(run.out, Not(HasSubstr("\r")));
    // No --platform was given, so the output lands under Android, the default.
    EXPECT_TRUE(std::filesystem::exists(out() / "Bundles/Android/Android"));
}

TEST_F(Program, PackRemovesWhatKilledPacksLeftBesideTheOutput) {
    const std::string dead = std::to_string(testing_support::deadProcessId());
    // The parent of the test process stays alive while the test runs, so its id stands for a pack
    // still at work.
    const std::string live = std::to_string(::getppid());
    // The names hold the output's own name, then the process id and a number. Each directory gets
    // a nested file, so removing it has to be recursive.
    for (const std::string& name : {".out.staging-" + dead + "-1", ".out.replaced-" + dead + "-2",
                                    ".out.staging-" + live + "-3"})
        dir.write(name + "/Bundles/half-written", "x");
    const auto run = runProgram({"pack", src().string(), out().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole listing is compared: the live process keeps its directory, and the pack that just
    // succeeded leaves no staging directory of its own.
    EXPECT_EQ(topEntries(), (std::vector<std::string>{".out.staging-" + live + "-3", "out", "src"}));
}

TEST_F(Program, PackRewritesOneLineOnATerminalCutToItsWidth) {
    // The 90-letter directory cannot fit in 60 columns, which forces the cut. It also adds a sixth
    // bundle, so the steps count to 1 + 6 + 1 = 8.
    put("UI/" + std::string(90, 'w') + "/a.txt", "a long directory name");
    const auto run = runOnTerminal({"pack", src().string(), out().string(), "--escape"}, 60);
    EXPECT_EQ(run.status, 0) << run.out;
    // The terminal turns "\n" into "\r\n"; only the summary ends a line.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    // "\r" goes back to the first column and "\x1B[K" erases to the end of the line, so a short
    // step leaves no tail of a longer one before it.
    EXPECT_THAT(run.out, AllOf(StartsWith("\r\x1B[K[1/8] scripts of Lua/ (2)\r\x1B[K[2/8] "),
                               HasSubstr("\r\x1B[K[8/8] version.txt, stage, config.json\r\x1B[Kpacked "),
                               HasSubstr(", escaped) for Android into ")));
    // Visits the text after each erase sequence, which is three bytes long. The text ends at the
    // next "\r" or, when find gives npos, at the end of the output, since min then picks the size.
    std::size_t at = 0;
    while ((at = run.out.find("\x1B[K", at)) != std::string::npos) {
        at += 3;
        const std::size_t end = std::min(run.out.find('\r', at), run.out.size());
        // The summary is exempt from the width, as nothing is rewritten after it.
        if (run.out.compare(at, 7, "packed ") != 0) {
            // Strictly less: at most 59 of the 60 columns are filled, so the cursor never reaches
            // the edge, where the line could wrap and "\r" would no longer return to its start.
            EXPECT_LT(end - at, 60u) << run.out.substr(at, end - at);
        }
    }
}

TEST_F(Program, ABadTreeIsReportedOnStandardErrorWithAFailingExit) {
    // Valid JSON with a value of the wrong kind, so the refusal comes from the check of the field
    // and not from the parser.
    put("UI/Login/skin.mat", R"({"renderQueue": 1.5})");
    const auto run = runProgram({"pack", src().string(), out().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kshost: UI/Login/skin.mat: renderQueue must be a whole number\n");
    // A failed pack leaves neither an output directory nor a staging directory behind.
    EXPECT_THAT(topEntries(), testing::ElementsAre("src"));
}

TEST_F(Program, InspectListsKindsAndSizesOfPlainAndEscapedBundles) {
    ASSERT_EQ(runProgram({"pack", src().string(), out().string()}).status, 0);
    // This bundle's file name is the MD5 of its lower-cased name, while the atlas bundle further
    // down keeps a readable path.
    const auto login = out() / "Bundles/Android" / md5("ui/login");
    const auto plain = runProgram({"inspect", login.string()});
    EXPECT_EQ(plain.status, 0) << plain.err;
    // The size listed for a text is its length in bytes, here 5.
    const std::size_t strings = std::string("hello").size();
    EXPECT_THAT(plain.out, AllOf(StartsWith("5 assets, "), HasSubstr("\nmaterial "), HasSubstr("\ntemplate "),
                                 HasSubstr("\ntexture "), HasSubstr("\nui-package "),
                                 testing::ContainsRegex("\ntext +" + std::to_string(strings) + "  strings\n")));

    // Packs over the first output, so the same path now holds the escaped bundle. The listing must
    // not change.
    ASSERT_EQ(runProgram({"pack", src().string(), out().string(), "--escape"}).status, 0);
    EXPECT_EQ(runProgram({"inspect", login.string()}).out, plain.out);
    EXPECT_THAT(runProgram({"inspect", (out() / "Bundles/Android/uiatlas/common").string()}).out,
                testing::ContainsRegex("\nsprite-atlas +[0-9]+  common\n"));
}

TEST_F(Program, InspectRefusesWhatIsNoBundle) {
    // A file that exists but is no bundle and a file that is missing both end with status 1, but
    // with different messages.
    const auto notBundle = runProgram({"inspect", (src() / "version.txt").string()});
    EXPECT_EQ(notBundle.status, 1);
    EXPECT_THAT(notBundle.err, AllOf(StartsWith("kshost: "), HasSubstr("version.txt is no bundle: ")));
    const auto missing = runProgram({"inspect", (dir.path() / "nothing").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("cannot open "));
}

// The names the packer gives are the ones the host looks up: a packed game
// boots from its bundles alone (no editor sources), plain or escaped.
TEST(PackedGame, BootsFromItsBundles) {
    for (const char* escape : {"", "--escape"}) {
        testing_support::TempDir game;
        // The pack goes into "app" below the game directory, and run is given the game directory
        // itself. Pack calls the platform "Windows", run calls it "WindowsPlayer".
        std::vector<std::string> pack = {"pack", KS_SAMPLE_SOURCE, (game.path() / "app").string(), "--platform",
                                         "Windows"};
        if (*escape) pack.push_back(escape);
        ASSERT_EQ(runProgram(pack).status, 0);
        // The data directory lies inside the temporary one, so nothing written in one round is
        // there in the next.
        const auto run = runProgram({"run", game.path().string(), "--platform", "WindowsPlayer", "--frames", "2",
                                     "--fast", "--data", (game.path() / "documents").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, AllOf(HasSubstr("HotUpdate: running version 1.0.0"), HasSubstr("Init: the sample game starts"))) << escape;
        // Errors are looked for in the log as well, apart from the exit status.
        EXPECT_THAT(run.out, Not(HasSubstr("[error]"))) << run.out;
    }
}

TEST(ProgramUsage, WrongArgumentsExitWithUsage) {
    // Each row holds the arguments and a part of the expected message. The --frames rows cover a
    // leading space, a plus sign and a number too large for 64 bits, forms that a lenient parser
    // might take or clamp.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"pack"}, "pack needs a source tree and an output directory"},
        {{"pack", "src"}, "pack needs a source tree and an output directory"},
        {{"pack", "a", "b", "c"}, "got a third: \"c\""},
        {{"pack", "a", "b", "--platform"}, "--platform needs a value"},
        {{"pack", "a", "b", "--compress"}, "unknown option \"--compress\""},
        {{"inspect"}, "inspect needs a bundle file"},
        {{"inspect", "a", "b"}, "inspect takes one bundle file"},
        {{}, "a command is needed"},
        {{"run", "game", "--frames", " -1"}, "--frames takes a whole number of frames, not \" -1\""},
        {{"run", "game", "--frames", "+5"}, "--frames takes a whole number of frames"},
        {{"run", "game", "--frames", "99999999999999999999999"}, "--frames takes a whole number of frames"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_THAT(run.err, AllOf(StartsWith("kshost: "), HasSubstr(c.message),
                                   HasSubstr("usage: kshost run GAME")));
    }
}

}  // namespace
}  // namespace pack_test
