// UtilPackZipTest — entries, skipped files and names of packed trees, read
// back with libzip and checked by the system's unzip.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "util/Util.h"

using KSFramework::Util;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Packs a small tree with Util::PackZip and compares the archive with the expected entries. The
// fixture writes the tree into a temporary directory, with files to be packed next to ones to be
// left out; readArchive turns the result into a map from name to content and compression method,
// which EXPECT_EQ compares whole, so an extra, missing or altered entry fails the test. The unzip
// program gives a second opinion independent of libzip's reading.
struct Entry {
    std::string content;
    std::uint16_t method;
    bool operator==(const Entry&) const = default;
};

// Every entry of the archive: name -> content and compression method.
std::map<std::string, Entry> readArchive(const fs::path& file) {
    int error = 0;
    // ZIP_CHECKCONS adds stricter consistency checks, so an archive whose headers disagree already
    // fails to open.
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) throw std::runtime_error("cannot open archive, libzip error " + std::to_string(error));
    std::map<std::string, Entry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string content(st.size, '\0');
        zip_file_t* f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        zip_int64_t n = zip_fread(f, content.data(), st.size);
        zip_fclose(f);
        // zip_fread returns the bytes read or -1. The signed comparison catches both a short read
        // and a failure, and an empty entry passes with 0.
        if (n != static_cast<zip_int64_t>(st.size)) throw std::runtime_error("short entry read");
        entries[st.name] = {content, st.comp_method};
    }
    zip_close(archive);
    return entries;
}

std::string sample(const std::string& seed) {
    std::string s;
    // The seed goes into each line, so the contents of two files differ and a mix-up between
    // entries shows.
    for (int i = 0; i < 200; ++i) s += seed + " line " + std::to_string(i) + "\n";
    return s;
}

class PackZip : public testing::Test {
protected:
    void SetUp() override {
        // Of the eight files three are expected in the archive. The others end in .meta, start
        // with a dot, or lie in a directory that does, such as .idea/workspace.xml, whose own name
        // is plain. Names are listed without "game/", as the archive should hold them.
        for (const char* f : {"main.lua", "dir/a/b.txt", "dir/a/b.txt.meta", ".hidden", "dir/.DS_Store",
                              ".idea/workspace.xml", "x/.vscode/settings.json", "dir/empty.txt"})
            dir.write(std::string("game/") + f, std::string(f) == "dir/empty.txt" ? "" : sample(f));
        // An empty directory, which must leave no entry; it also serves as the source of the empty
        // archive test.
        fs::create_directories(dir.path() / "game" / "nothing_here");
    }

    const std::map<std::string, Entry> expected() const {
        return {{"dir/a/b.txt", {sample("dir/a/b.txt"), ZIP_CM_DEFLATE}},
                {"dir/empty.txt", {"", ZIP_CM_DEFLATE}},
                {"main.lua", {sample("main.lua"), ZIP_CM_DEFLATE}}};
    }

    TempDir dir;
};

TEST_F(PackZip, PacksEveryFileButTheIgnoredOnesAsDeflateEntries) {
    auto target = dir.path() / "out" / "game.zip";
    fs::create_directories(target.parent_path());
    Util::PackZip((dir.path() / "game").string(), target.string());
    EXPECT_EQ(readArchive(target), expected());

    auto r = testing_support::runProgram("unzip", {"-t", target.string()}, 30);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("No errors detected"), std::string::npos) << r.out;
}

TEST_F(PackZip, NamesDoNotDependOnHowTheSourceIsWritten) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    // The working directory belongs to the whole process. The destructor puts it back even when
    // PackZip or readArchive throws.
    struct Restore {
        fs::path to;
        ~Restore() { fs::current_path(to); }
    } restore{cwd};

    for (const std::string& source : {std::string("game/"), std::string("./game"), std::string("game//")}) {
        SCOPED_TRACE(source);
        // The target is relative too, so it lands in the temporary directory; later rounds replace
        // the archive of the round before.
        Util::PackZip(source, "packed.zip");
        EXPECT_EQ(readArchive(dir.path() / "packed.zip"), expected());
    }
}

TEST_F(PackZip, ReplacesAnOldArchiveAndNeverPacksItIntoItself) {
    // The target lies inside the packed tree. The first call finds plain text there, the second a
    // valid archive, and neither may turn up as an entry.
    auto target = dir.path() / "game" / "self.zip";
    dir.write("game/self.zip", "an old archive");
    Util::PackZip((dir.path() / "game").string(), target.string());
    EXPECT_EQ(readArchive(target), expected());
    Util::PackZip((dir.path() / "game").string(), target.string());
    EXPECT_EQ(readArchive(target), expected());
}

TEST_F(PackZip, AnEmptyTreeGivesAnEmptyArchive) {
    auto target = dir.path() / "empty.zip";
    Util::PackZip((dir.path() / "game" / "nothing_here").string(), target.string());
    // By default libzip leaves no file behind when an archive without entries is closed, so
    // existence is checked before reading.
    ASSERT_TRUE(fs::exists(target));
    EXPECT_TRUE(readArchive(target).empty());
    auto r = testing_support::runProgram("unzip", {"-l", target.string()}, 30);
    EXPECT_NE(r.out.find("zipfile is empty"), std::string::npos) << r.out;
}

TEST_F(PackZip, MissingSourceIsAnErrorAndKeepsTheOldTarget) {
    auto target = dir.write("old.zip", "old");
    EXPECT_THROW(Util::PackZip((dir.path() / "missing").string(), target.string()), fs::filesystem_error);
    // The failed call must leave the target's bytes alone, so the source has to be checked before
    // the old file is replaced.
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_THROW(Util::PackZip("", target.string()), std::invalid_argument);
}

}  // namespace
