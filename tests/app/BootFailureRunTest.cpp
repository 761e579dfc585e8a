// BootFailureRunTest — a client whose boot fails ends the program with exit
// code 1 and the error as its last line, instead of running empty frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameDirectory.h"

namespace {

namespace fs = std::filesystem;

// Packs a healthy game, damages one thing in it and expects the run to end with status 1 and a
// telling last line. The table supplies the damage, extra options and expected reason for failures
// during boot; the last test covers a settings value refused earlier. writeFile creates missing
// parent directories and replaces existing content, so it can both add files and overwrite packed
// ones.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

struct BootFailure {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; all
    // they need comes through the game.
    void (*spoil)(const app_testing::GameDirectory& game);
    std::vector<std::string> options;
    const char* reason;  // in the last line
};

const BootFailure kFailures[] = {
    {"unreadable manifest",
     [](const app_testing::GameDirectory& game) { writeFile(game.root() / "app/Bundles/Android/Android", "garbage"); },
     {},
     "manifest"},
    {"malformed version file",
     [](const app_testing::GameDirectory& game) {
         // The document directory gets a well-formed version, so the "is not an integer" reason
         // can only come from the in-app one.two.three.
         writeFile(game.documents() / "version.txt", "2.0.0");
         writeFile(game.documents() / "stage", "Develop");
         writeFile(game.root() / "app/version.txt", "one.two.three");
     },
     {},
     "is not an integer"},
    {"platform without bundles", [](const app_testing::GameDirectory&) {}, {"--platform", "IPhonePlayer"},
     "Bundles/iOS/iOS"},
};

TEST(BootFailureRun, EndsWithExitCodeOneAndTheErrorLast) {
    for (const BootFailure& failure : kFailures) {
        SCOPED_TRACE(failure.what);
        // A new directory for each case keeps one case's damage out of the next.
        app_testing::GameDirectory game;
        game.pack();
        // Has to follow pack(), which writes the app/ files that some cases overwrite.
        failure.spoil(game);
        std::vector<std::string> options{"--fast"};  // no frame limit: the failure alone ends it
        options.insert(options.end(), failure.options.begin(), failure.options.end());
        const auto run = game.run(options);
        EXPECT_EQ(run.status, 1) << run.out;
        const std::string last = app_testing::lastLine(run.out);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(last.rfind("kshost: the boot failed: ", 0), 0u) << run.out;
        EXPECT_NE(last.find(failure.reason), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("HotUpdate Update"), std::string::npos) << run.out;
    }
}

TEST(BootFailureRun, ABadBoundInTheSettingsEndsTheRunBeforeItStarts) {
    app_testing::GameDirectory game;
    game.pack();
    // Valid JSON with text where a number belongs, so the value is refused rather than the file's
    // syntax.
    writeFile(game.root() / "settings.json", R"({"MaxFrameRecords": "lots"})");
    const auto run = game.run({"--fast"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(app_testing::lastLine(run.out).find("\"MaxFrameRecords\" must be a whole number above 0, not \"lots\""),
              std::string::npos)
        << run.out;
}

}  // namespace
