// InspectRunTest — `kshost inspect DIR` on a packed game's in-app directory
// lists its bundles by the source path each was packed from, with asset
// counts and file sizes, counted in good English; without the source tree
// the bundles named by an MD5 are still listed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "GameDirectory.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The size stays as the text the listing printed, so a test compares it with what sizeOf builds
// instead of parsing it back into bytes.
struct Listed {
    std::size_t assets;
    std::string size;
    std::string file;
};

// The rows of a listing by source path ("?" rows by file name).
std::map<std::string, Listed> rowsOf(const std::string& listing) {
    // A row is two spaces, source, count, noun, size, two spaces and file name, matched over the
    // whole line. The source is \S+, so a path holding a space would not be taken as a row.
    static const std::regex row(R"(^  (\S+) +(\d+) (asset|assets) +(\d+ bytes?|\d+\.\d (?:KiB|MiB))  (\S+)$)");
    std::map<std::string, Listed> rows;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        // Headings and totals are passed over without a failure. A malformed row vanishes the same
        // way, so callers must check how many rows came back.
        if (!std::regex_match(line, match, row)) continue;
        const std::size_t assets = std::stoul(match[2]);
        // The singular must go with a count of 1 and nothing else: "1 assets" fails here, and so
        // do "0 asset" and "2 asset".
        EXPECT_EQ(match[3] == "asset", assets == 1) << line;
        // Rows without a known source all print "?", so the file name joins the key. Otherwise
        // they would overwrite one another in the map and count as one.
        const std::string source = match[1] == "?" ? "? " + match[5].str() : match[1].str();
        rows[source] = {assets, match[4], match[5]};
    }
    return rows;
}

// Rebuilds the listing's size text from the file on disk: 1 gives "1 byte", 1023 gives "1023
// bytes", 1536 gives "1.5 KiB". It has no MiB form, so it fits files below 1 MiB.
std::string sizeOf(const fs::path& file) {
    const auto bytes = fs::file_size(file);
    char text[32];
    if (bytes < 1024)
        std::snprintf(text, sizeof text, "%ju %s", static_cast<std::uintmax_t>(bytes), bytes == 1 ? "byte" : "bytes");
    else std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024);
    return text;
}

// The sample's asset directories and what each holds.
const std::map<std::string, std::size_t> kSampleBundles = {
    {"i18n", 1}, {"music", 2}, {"prefabs", 2}, {"UI/Main", 2}, {"uiatlas/Common", 1}};

// Googletest builds a new fixture for every test, so each one packs its own game and may change it
// freely. `work` is a directory apart from the game.
class InspectRun : public testing::Test {
protected:
    void SetUp() override { game.pack(); }
    testing_support::ProgramResult inspect(const std::vector<std::string>& arguments) const {
        std::vector<std::string> command{"inspect"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return testing_support::runProgram(KS_KSHOST, command, 60, testing_support::Streams::Apart);
    }
    fs::path app() const { return game.root() / "app"; }
    // Counted from the tree at run time, so adding a script to it needs no new number here.
    // Directories add 0.
    std::size_t scripts() const {
        std::size_t count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(game.source() / "Lua")) count += entry.is_regular_file();
        return count;
    }
    app_testing::GameDirectory game;
    testing_support::TempDir work;
};

TEST_F(InspectRun, ListsTheBundlesOfAnInAppDirectoryBySourcePath) {
    const auto run = inspect({app().string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto rows = rowsOf(run.out);
    std::map<std::string, std::size_t> expected = kSampleBundles;
    expected["Lua/"] = scripts();
    expected["(manifest)"] = 1;
    // Equal sizes here, together with the lookup of every expected key below, prove that the
    // listing has no extra row. The five sample directories, the scripts and the manifest make 7.
    ASSERT_EQ(rows.size(), expected.size()) << run.out;
    std::size_t assets = 0;
    for (const auto& [source, count] : expected) {
        SCOPED_TRACE(source);
        ASSERT_TRUE(rows.contains(source)) << run.out;
        const Listed& row = rows.at(source);
        EXPECT_EQ(row.assets, count) << run.out;
        const fs::path file = app() / "Bundles/Android" / row.file;
        ASSERT_TRUE(fs::is_regular_file(file)) << row.file;
        EXPECT_EQ(row.size, sizeOf(file));
        assets += count;
    }
    // The total is summed from the expected counts: 8 in the sample directories, 1 for the
    // manifest, plus the scripts.
    EXPECT_NE(run.out.find("Bundles/Android: 7 bundle files, " + std::to_string(assets) + " assets, "), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(" 1 assets"), std::string::npos) << run.out;
}

TEST_F(InspectRun, WithoutTheSourceTreeTheHashedBundlesAreListedByFile) {
    // Copying app/ alone leaves no Product directory beside it, which is where the message below
    // shows the program looking for the source tree.
    const fs::path copy = work.path() / "app";
    fs::copy(app(), copy, fs::copy_options::recursive);
    const auto run = inspect({copy.string()});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("no source tree at " + (work.path() / "Product").string()), std::string::npos) << run.out;
    const auto rows = rowsOf(run.out);
    EXPECT_EQ(rows.size(), 7u) << run.out;
    // Their names do not hide their source: the scripts' and an atlas's.
    EXPECT_TRUE(rows.contains("Lua/")) << run.out;
    // Lower case here, unlike "uiatlas/Common" in kSampleBundles: without the source tree the
    // original spelling is not restored.
    EXPECT_TRUE(rows.contains("uiatlas/common")) << run.out;
    std::size_t unknown = 0;
    // Counts the keys that rowsOf built for "?" rows; the comparison adds 1 or 0.
    for (const auto& [source, row] : rows) unknown += source.starts_with("? ");
    EXPECT_EQ(unknown, 4u) << run.out;

    // Naming the tree by option brings the source paths back for the same copy, shown by one
    // bundle that has its directory's name again.
    const auto named = inspect({copy.string(), "--source", game.source().string()});
    ASSERT_EQ(named.status, 0) << named.out << named.err;
    EXPECT_EQ(rowsOf(named.out).count("UI/Main"), 1u) << named.out;
}

// The bundle's file name is taken from the listing rather than written here. i18n holds a single
// asset, so its summary must use the singular; rfind from position 0 tests that the output starts
// with it.
TEST_F(InspectRun, ABundleFileCountsInGoodEnglish) {
    const auto listing = inspect({app().string()});
    const auto rows = rowsOf(listing.out);
    ASSERT_TRUE(rows.contains("i18n")) << listing.out;
    const auto run = inspect({(app() / "Bundles/Android" / rows.at("i18n").file).string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("1 asset, ", 0), 0u) << run.out;
}

// The error text is compared whole, so any change of wording shows up here. A wrong directory
// exits with 1, while an option that does not fit the argument exits with 2.
TEST_F(InspectRun, WhatIsNoInAppDirectoryIsRefused) {
    const struct {
        fs::path directory;
        std::string says;
    } cases[] = {
        {game.root(), "has no Bundles/ folder; its app/ folder is one"},
        {work.path(), "has no Bundles/ folder (kshost pack SRC " + work.path().string() + " makes one)"},
    };
    for (const auto& c : cases) {
        const auto run = inspect({c.directory.string()});
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_EQ(run.err, "kshost: " + c.directory.string() + " is no in-app directory: it " + c.says + "\n");
    }
    // This path is a bundle file, not a directory, so --source has no in-app directory to apply
    // to.
    const auto file = inspect({(app() / "Bundles/Android/Android").string(), "--source", game.source().string()});
    EXPECT_EQ(file.status, 2) << file.err;
    EXPECT_NE(file.err.find("--source names the source tree of an in-app directory"), std::string::npos) << file.err;
}

}  // namespace
