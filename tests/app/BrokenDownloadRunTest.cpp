// BrokenDownloadRunTest — a downloaded manifest or script bundle that cannot
// be loaded, newer than the in-app files, does not brick the client: the
// error names the file and the client boots from its in-app files, so the
// hot-update script runs and can download again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameDirectory.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(BrokenDownloadRun, TruncatedDownloadedBootFileFallsBackToTheInAppFiles) {
    // The manifest, and the script bundle (named by the MD5 of "lgame").
    for (const std::string bundle : {"Bundles/Android/Android", "Bundles/Android/166a31654e84fdeceff34af32e4b725d"}) {
        SCOPED_TRACE(bundle);
        app_testing::GameDirectory game;
        game.pack();
        // A newer download for the same stage whose bundle was cut short.
        writeFile(game.documents() / "version.txt", "9.0.0");
        fs::copy_file(game.root() / "app/stage", game.documents() / "stage");
        const std::string whole = readFile(game.root() / "app" / bundle);
        writeFile(game.documents() / bundle, whole.substr(0, whole.size() / 2));

        const auto run = game.run({"--frames", "2", "--fast"});
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("[error] "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("The downloaded " + bundle + " in the document directory cannot be loaded"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("Init: the sample game starts"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("外部版本大"), std::string::npos) << run.out;
    }
}

}  // namespace
