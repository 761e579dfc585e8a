// PlatformNamesRunTest — `--platform` through the program: `run` and `pack`
// take a platform's host name and its bundles' folder name alike, and refuse
// any other with the usage exit code and the names they accept.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// Keeps the two output streams apart, so that the tests can look for a message in the error stream
// and demand that standard output is empty.
testing_support::ProgramResult runProgram(const std::vector<std::string>& args) {
    return testing_support::runProgram(KS_KSHOST, args, 60, testing_support::Streams::Apart);
}

// The built sample with bundles for every platform, so that each boots.
class EveryPlatformGame {
public:
    // Works on a copy, so the built sample stays as it was. Android is not packed here: its case
    // runs on what the sample already holds.
    EveryPlatformGame() {
        namespace fs = std::filesystem;
        fs::copy(KS_SAMPLE_GAME, root_.path(), fs::copy_options::recursive);
        for (const char* folder : {"iOS", "MacOS", "Windows"}) {
            // Every platform is packed into a directory of its own, and just its bundle folder is
            // carried over; the other in-app files remain the sample's.
            testing_support::TempDir out;
            const auto pack = runProgram({"pack", KS_SAMPLE_SOURCE, (out.path() / "app").string(), "--platform", folder});
            EXPECT_EQ(pack.status, 0) << pack.err;
            // No overwrite option is given, so this copy throws if the sample already has one of
            // these files. It also throws when the pack above failed and left no such folder.
            fs::copy(out.path() / "app/Bundles" / folder, root_.path() / "app/Bundles" / folder, fs::copy_options::recursive);
        }
    }
    std::string root() const { return root_.path().string(); }

private:
    testing_support::TempDir root_;
};

// Host and bundle names must lead to the same report: "iOS" and "IPhonePlayer" both run as
// IPhonePlayer. One game serves all cases, since packing it is the slow part, but every case gets
// a fresh data directory so no run sees another's files.
TEST(PlatformNamesRun, RunTakesHostAndBundleNames) {
    const struct {
        const char* name;
        const char* platform;  // as the client reports it
    } cases[] = {
        {"Android", "Android"},           {"IPhonePlayer", "IPhonePlayer"}, {"iOS", "IPhonePlayer"},
        {"WindowsPlayer", "WindowsPlayer"}, {"Windows", "WindowsPlayer"},   {"MacPlayer", "MacPlayer"},
        {"MacOS", "MacPlayer"},           {"WindowsEditor", "WindowsEditor"}, {"MacEditor", "MacEditor"},
    };
    const EveryPlatformGame game;
    for (const auto& c : cases) {
        testing_support::TempDir data;
        // A development build says what it runs as.
        const auto run = runProgram({"run", game.root(), "--platform", c.name, "--dev", "--frames", "1", "--fast",
                                     "--data", data.path().string()});
        EXPECT_EQ(run.status, 0) << c.name << '\n' << run.out << run.err;
        // The newline closes the match, so a longer name that merely begins with the expected one
        // does not pass.
        EXPECT_THAT(run.out, HasSubstr("Application.platform = " + std::string(c.platform) + "\n")) << c.name;
    }
}

// Here the host name is turned into the folder name, the opposite direction to the run test:
// "MacPlayer" must pack into MacOS.
TEST(PlatformNamesRun, PackTakesBundleAndHostNames) {
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"Android", "Android"}, {"iOS", "iOS"},         {"IPhonePlayer", "iOS"},     {"MacOS", "MacOS"},
        {"MacPlayer", "MacOS"}, {"Windows", "Windows"}, {"WindowsPlayer", "Windows"},
    };
    for (const auto& c : cases) {
        testing_support::TempDir out;
        const auto app = out.path() / "app";
        const auto pack = runProgram({"pack", KS_SAMPLE_SOURCE, app.string(), "--platform", c.name});
        EXPECT_EQ(pack.status, 0) << c.name << '\n' << pack.err;
        EXPECT_THAT(pack.out, HasSubstr(std::string(") for ") + c.folder + " into ")) << c.name;
        // The manifest bears the name of its folder, so for "IPhonePlayer" the file is
        // Bundles/iOS/iOS.
        const auto manifest = app / "Bundles" / c.folder / c.folder;
        EXPECT_TRUE(std::filesystem::is_regular_file(manifest)) << c.name;
        // Directory order is unspecified, so reading the first entry relies on the pack having
        // made a single folder.
        EXPECT_EQ(std::filesystem::directory_iterator(app / "Bundles")->path().filename(), c.folder) << c.name;
    }
}

// The names are case-sensitive, as "ios" and "windows" show. Running accepts the editors and
// Other, packing does not, hence two lists. An editor's name gets a message of its own when
// packing, different from that for an unknown name.
TEST(PlatformNamesRun, OtherNamesAreRefusedWithTheAcceptedOnes) {
    const std::string runNames =
        "(Android, IPhonePlayer or iOS, WindowsPlayer or Windows, MacPlayer or MacOS, WindowsEditor, MacEditor, Other)";
    const std::string packNames = "(Android, IPhonePlayer or iOS, WindowsPlayer or Windows, MacPlayer or MacOS)";
    // The pack cases share this one target, which is never created here, so that its absence after
    // the loop speaks for all of them.
    testing_support::TempDir out;
    const std::string app = (out.path() / "app").string();
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"run", KS_SAMPLE_GAME, "--platform", "ios"}, "--platform \"ios\" is no platform " + runNames},
        {{"run", KS_SAMPLE_GAME, "--platform", "Linux"}, "--platform \"Linux\" is no platform " + runNames},
        {{"swarm", KS_SAMPLE_GAME, "--clients", "1", "--platform", "Mac"}, "--platform \"Mac\" is no platform " + runNames},
        {{"pack", KS_SAMPLE_SOURCE, app, "--platform", "windows"}, "\"windows\" is no platform to pack for " + packNames},
        {{"pack", KS_SAMPLE_SOURCE, app, "--platform", "WindowsEditor"},
         "\"WindowsEditor\" has no bundles of its own (an editor reads those of the platform it builds for) " + packNames},
        {{"pack", KS_SAMPLE_SOURCE, app, "--platform", "MacEditor"}, "\"MacEditor\" has no bundles of its own"},
        {{"pack", KS_SAMPLE_SOURCE, app, "--platform", "Other"}, "\"Other\" has no bundles of its own"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        // The error must open with the program's name, hold the message and also show the usage
        // text; the message is matched as a part, so the last two cases can give just its
        // beginning.
        EXPECT_THAT(run.err, AllOf(StartsWith("kshost: "), HasSubstr(c.message), HasSubstr("usage: kshost run GAME")));
        EXPECT_EQ(run.out, "") << c.message;
    }
    EXPECT_FALSE(std::filesystem::exists(app));  // a refused pack writes nothing
}

}  // namespace
