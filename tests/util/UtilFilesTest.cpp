// UtilFilesTest — whole-file writes (and their atomicity), text decoding,
// stream copy, directory helpers and the ignore rule.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "net/MemoryStream.h"
#include "support/DeadProcess.h"
#include "support/TempDir.h"
#include "util/ReplaceFile.h"
#include "util/Util.h"

using KSFramework::MemoryStream;
using KSFramework::Util;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

base::Bytes bytesOf(const std::string& s) { return base::Bytes(s.begin(), s.end()); }

// Lists everything below dir as sorted relative paths, directories marked by a final "/".
// Directory iteration has no fixed order, hence the sort; relative names let two separate trees be
// compared.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

class UtilFiles : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(UtilFiles, WriteFileCreatesDirectoriesAndReplacesContent) {
    auto path = dir.path() / "a" / "b" / "c.bin";
    // The first content is longer than the second on purpose: overwriting in place without
    // truncating would leave its tail behind.
    Util::WriteFile(path.string(), bytesOf(std::string("first version, longer")), false);
    Util::WriteFile(path.string(), bytesOf(std::string("second")), false);
    EXPECT_EQ(TempDir::read(path), "second");
    // Empty content must still replace the file and leave it with zero bytes, not count as nothing
    // to write.
    Util::WriteFile(path.string(), {}, false);
    EXPECT_EQ(TempDir::read(path), "");
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"a/", "a/b/", "a/b/c.bin"})) << "no temporary left";
}

TEST_F(UtilFiles, CompressedWritesReadBackThroughUnzip) {
    const std::string text = "return { version = \"1.2.3\", 名 = true }";
    // The directory "t" does not exist yet, so the compressed text path has to create directories
    // as well.
    auto textPath = (dir.path() / "t" / "config.lua.gz").string();
    Util::WriteTextFile(textPath, text, true);
    EXPECT_EQ(Util::Unzip(bytesOf(TempDir::read(textPath))), text);

    auto binPath = (dir.path() / "b.gz").string();
    Util::WriteFile(binPath, bytesOf(text), true);
    EXPECT_EQ(Util::Unzip(bytesOf(TempDir::read(binPath))), text);
}

TEST_F(UtilFiles, WriteTextFileWritesUtf8WithoutBom) {
    auto path = (dir.path() / "x.txt").string();
    Util::WriteTextFile(path, "héllo\n", false);
    // The expected bytes begin directly with "h", so a byte order mark (EF BB BF) in front would
    // fail the comparison, as would a translated line ending.
    EXPECT_EQ(TempDir::read(path), "h\xC3\xA9llo\n");
}

TEST_F(UtilFiles, WritesNeedADirectoryPart) {
    // A bare name has no directory part and is refused. Had it been accepted, the file would have
    // landed in the current directory, which is where the checks at the end look.
    EXPECT_THROW(Util::WriteFile("bare.bin", {1}, false), std::invalid_argument);
    EXPECT_THROW(Util::WriteTextFile("bare.txt", "x", false), std::invalid_argument);
    EXPECT_THROW(Util::EnsureHaveDir("bare.txt"), std::invalid_argument);
    EXPECT_FALSE(fs::exists("bare.bin"));
    EXPECT_FALSE(fs::exists("bare.txt"));
}

TEST_F(UtilFiles, ReplacedFileKeepsItsModeAndALinkKeepsItsTarget) {
    auto real = dir.write("real.txt", "old");
    // Setting the mode explicitly to 0640 makes the later comparison independent of the process's
    // umask.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    auto link = dir.path() / "link.txt";
    fs::create_symlink(real, link);
    // The write goes through the link. Renaming a temporary onto the link's own path would replace
    // the link with a plain file and leave real.txt old, so the target has to be the one replaced.
    Util::WriteTextFile(link.string(), "new", false);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempDir::read(real), "new");
    // A newly created file gets a mode of its own, so the old one must be carried over. The mask
    // limits the comparison to the nine permission bits.
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that fails part way (here: the process's file-size limit, which
// holds for root too) leaves the old file whole and no temporary behind.
TEST_F(UtilFiles, FailedWriteLeavesTheOldFileIntact) {
    auto path = dir.write("save/data.bin", "precious old content");
    const auto before = listing(dir.path());

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    // By default SIGXFSZ ends the process. With the signal ignored, the write that crosses the
    // limit returns an error instead, which can then surface as an exception.
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &old), 0);
    struct rlimit small = saved;
    // Lowering just the soft limit keeps it reversible; an unprivileged process could not raise a
    // lowered hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // 100000 bytes cross the 4096-byte limit part way through. EXPECT is used because a failing
    // ASSERT would return from the test with the limit still in place.
    EXPECT_THROW(Util::WriteFile(path.string(), base::Bytes(100000, 'x'), false), fs::filesystem_error);
    EXPECT_THROW(Util::WriteTextFile(path.string(), std::string(100000, 'y'), false), fs::filesystem_error);

    // The limit is lifted before the signal's old handling returns, so at no moment can a large
    // write end the process.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_EQ(TempDir::read(path), "precious old content");
    EXPECT_EQ(listing(dir.path()), before);
}

// A writer killed part way leaves its temporary file; the next write into
// that directory removes it, and leaves those of live processes alone.
TEST_F(UtilFiles, WriteReclaimsTheTemporariesOfDeadWriters) {
    // The number after ".tmp-" is the writer's process id, which decides whether the file may go.
    // The parent process stands in for another live writer, as it is running but is not this
    // process.
    const std::string dead = ".tmp-" + std::to_string(testing_support::deadProcessId()) + "-7.part";
    const std::string live = ".tmp-" + std::to_string(::getppid()) + "-7.part";
    dir.write("save/" + dead, std::string(1000, 'x'));
    dir.write("save/" + live, "another writer's");
    dir.write("save/.tmp-notapid.part", "not a writer's name");
    // The write targets another name in the same directory, so the dead writer's file goes
    // although it never belonged to data.bin.
    Util::WriteFile((dir.path() / "save/data.bin").string(), bytesOf(std::string("new")), false);
    EXPECT_EQ(listing(dir.path()),
              (std::vector<std::string>{"save/", "save/" + live, "save/.tmp-notapid.part", "save/data.bin"}));
}

// The sweep a boot makes of the document directory: dead writers'
// temporaries at every depth go, whatever else is there stays.
TEST_F(UtilFiles, RemoveStaleTemporariesSweepsEveryDepth) {
    const std::string dead = ".tmp-" + std::to_string(testing_support::deadProcessId()) + "-3.part";
    const std::string live = ".tmp-" + std::to_string(::getppid()) + "-3.part";
    // One dead writer's file lies at the root and one two levels down, so a sweep of just the top
    // directory would leave the second.
    dir.write(dead, "x");
    dir.write("Bundles/Android/" + dead, std::string(1000, 'x'));
    dir.write("Bundles/Android/" + live, "another writer's");
    dir.write("Bundles/Android/big", "complete");
    KSFramework::removeStaleTemporaries(dir.path());
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"Bundles/", "Bundles/Android/", "Bundles/Android/" + live,
                                                             "Bundles/Android/big"}));
}

TEST_F(UtilFiles, WriteOverADirectoryFailsAndLeavesIt) {
    // The inner directory makes "taken" non-empty. The listing below also shows that the failed
    // write left no temporary beside it.
    fs::create_directories(dir.path() / "taken" / "inner");
    EXPECT_THROW(Util::WriteFile((dir.path() / "taken").string(), {1, 2}, false), fs::filesystem_error);
    EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"taken/", "taken/inner/"}));
}

TEST_F(UtilFiles, GetFileTextDecodesByByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Explicit lengths keep the zero bytes, at which a plain literal would end. The pair D83D DE00
    // gives 10000 + (3D << 10) + 200 = 1F600, all hexadecimal. The UTF-32LE mark FF FE 00 00
    // begins with the UTF-16LE mark FF FE, so the longer one has to be tried first. A literal is
    // split before "a" because the hex escape would otherwise swallow it.
    const Case cases[] = {
        {"plain utf-8", "h\xC3\xA9", "h\xC3\xA9"},
        {"utf-8 bom dropped", "\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {"empty", "", ""},
        {"utf-16le", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {"utf-16be", std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
        {"utf-16le pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"utf-16le lone surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6), "\xEF\xBF\xBD" "a"},
        {"utf-16le lone low surrogates", std::string("\xFF\xFE\x00\xDC\x00\xDC", 6), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"utf-16le odd byte", std::string("\xFF\xFE" "a\0b", 5), "a\xEF\xBF\xBD"},
        {"utf-32le", std::string("\xFF\xFE\0\0\x00\xF6\x01\0", 8), "\xF0\x9F\x98\x80"},
        {"utf-32be", std::string("\0\0\xFE\xFF\0\0\0h", 8), "h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Util::GetFileText(dir.write("t.txt", c.bytes).string()), c.text);
    }
    // A missing file is an error and must not read as empty text, which is a valid result above.
    EXPECT_THROW(Util::GetFileText((dir.path() / "missing").string()), fs::filesystem_error);
}

TEST_F(UtilFiles, FileSizeCountsBytesAndRejectsMissingFiles) {
    EXPECT_EQ(Util::fileSize(dir.write("s", std::string(12345, 'z')).string()), 12345);
    EXPECT_EQ(Util::fileSize(dir.write("e", "").string()), 0);
    EXPECT_THROW(Util::fileSize((dir.path() / "missing").string()), fs::filesystem_error);
}

TEST(UtilCopyTo, CopiesToTheEndAcrossBufferBoundaries) {
    // The sizes lie on and around 4096, where a block-wise copy would most easily drop or repeat a
    // byte; zero must end the copy at once.
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 100000u}) {
        SCOPED_TRACE(size);
        std::string data(size, '\0');
        // Since 7 is odd, any 256 consecutive bytes are all different, so a copy shifted by a few
        // bytes cannot compare equal.
        for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7);
        MemoryStream src;
        src.Write(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        // Writing leaves the position at the end, and the copy starts at the current position, so
        // without this nothing would be copied.
        src.SetPosition(0);
        MemoryStream dest;
        const std::string kept = "kept:";
        // Earlier content shows that the copy continues at the destination's position instead of
        // starting over at zero.
        dest.Write(reinterpret_cast<const std::uint8_t*>(kept.data()), kept.size());
        Util::CopyTo(src, dest);
        const base::Bytes copied = dest.ToArray();
        EXPECT_EQ(std::string(copied.begin(), copied.end()), kept + data);
    }
}

TEST_F(UtilFiles, EnsureHaveDirCreatesOnlyTheDirectoryPart) {
    Util::EnsureHaveDir((dir.path() / "x" / "y" / "file.txt").string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "x" / "y"));
    EXPECT_FALSE(fs::exists(dir.path() / "x" / "y" / "file.txt"));
    // The directory exists by now, and a repeated call must pass without an error.
    Util::EnsureHaveDir((dir.path() / "x" / "y" / "other.txt").string());
}

TEST_F(UtilFiles, DirectoryCopyFiltersFileNamesAtEveryLevel) {
    auto src = dir.path() / "src";
    for (const char* f : {"a.lua", "a.lua.meta", "sub/b.txt", "sub/b.txt.meta", "sub/deep/c.META", "only.meta/x.txt",
                          "Icon.png"})
        dir.write(std::string("src/") + f, f);
    fs::create_directories(src / "empty");
    auto dst = dir.path() / "dst";
    // An older file already sits at a destination path. Each source file holds its own relative
    // path as content, so the check below can tell the two apart.
    dir.write("dst/sub/b.txt", "stale");

    // A filter matches within the file name and minds case: "Icon" drops Icon.png and ".meta"
    // drops a.lua.meta, but c.META stays. Directory names are not filtered, so only.meta/ is
    // copied with its content, and empty directories are copied too.
    Util::DirectoryCopy(src.string(), dst.string(), {".meta", "Icon"});
    EXPECT_EQ(listing(dst), (std::vector<std::string>{"a.lua", "empty/", "only.meta/", "only.meta/x.txt", "sub/",
                                                      "sub/b.txt", "sub/deep/", "sub/deep/c.META"}));
    EXPECT_EQ(TempDir::read(dst / "sub" / "b.txt"), "sub/b.txt") << "overwritten";

    auto all = dir.path() / "all";
    Util::DirectoryCopy(src.string(), all.string(), {});
    EXPECT_EQ(listing(all), listing(src));
}

TEST_F(UtilFiles, DirectoryCopyOfAMissingSourceNamesIt) {
    const std::string missing = (dir.path() / "nope").string();
    try {
        Util::DirectoryCopy(missing, (dir.path() / "out").string(), {});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + missing);
    }
    // The source has to be checked before the destination is created, or a failed copy would leave
    // an empty directory.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(UtilIsIgnoreFile, TestsTheWholePathAndDotFiles) {
    struct Case {
        const char* path;
        bool ignored;
    };
    // A dot counts at the start of the whole path (./ui/login.lua) or of the file name
    // (ui/.hidden), but not at the start of a directory in between (ui/.hidden/visible.lua). The
    // .idea and .vscode directories are ignored all the same, and ".meta" counts anywhere in the
    // path, even in ui.metadata, though only in lower case.
    const Case cases[] = {
        {"ui/login.lua", false},
        {".gitignore", true},
        {"./ui/login.lua", true},
        {"proj/.idea/workspace.xml", true},
        {"proj/.vscode/settings.json", true},
        {"ui/login.lua.meta", true},
        {"ui.metadata/a.lua", true},
        {"ui/.hidden", true},
        {"ui/.hidden/visible.lua", false},
        {"ui/file.", false},
        {"UI/LOGIN.META", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Util::IsIgnoreFile(c.path), c.ignored) << c.path;
}

TEST_F(UtilFiles, DeleteHelpersAreSilentWhenNothingIsThere) {
    auto file = dir.write("d/f.txt", "x");
    Util::DeleteFile(file.string());
    EXPECT_FALSE(fs::exists(file));
    Util::DeleteFile(file.string());
    // The directory is empty by now, so std::filesystem::remove would delete it; DeleteFile
    // therefore has to tell files from directories.
    Util::DeleteFile((dir.path() / "d").string());
    EXPECT_TRUE(fs::is_directory(dir.path() / "d")) << "DeleteFile leaves directories alone";

    dir.write("tree/a/b/c.txt", "x");
    Util::DeleteDir((dir.path() / "tree").string());
    EXPECT_FALSE(fs::exists(dir.path() / "tree"));
    Util::DeleteDir((dir.path() / "tree").string());
    Util::DeleteDir((dir.path() / "never").string());
    auto keep = dir.write("keep.txt", "x");
    // std::filesystem::remove_all would delete a plain file as well, so DeleteDir has to check
    // what it is given.
    Util::DeleteDir(keep.string());
    EXPECT_TRUE(fs::exists(keep)) << "DeleteDir leaves files alone";
}

}  // namespace
