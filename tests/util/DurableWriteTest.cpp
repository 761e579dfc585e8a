// DurableWriteTest — what a write puts on the disk, in which order.  This
// test program's own fsync and rename stand in front of the C library's
// (and call them), so every call the host makes is seen: a replaced file's
// bytes are synced before the rename, the rename itself once its directory
// is synced after it, and a new directory once its parent is.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "util/ReplaceFile.h"
#include "util/Util.h"

namespace fs = std::filesystem;

namespace {

// One system call: "fsync" of an inode, or "rename" to a path.
struct Call {
    std::string name;
    ino_t inode = 0;
    std::string target;
};

std::mutex callsMutex;
std::vector<Call> calls;
bool recording = false;

void record(Call call) {
    std::lock_guard lock(callsMutex);
    if (recording) calls.push_back(std::move(call));
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    struct stat status {};
    if (::fstat(fd, &status) == 0) record({"fsync", status.st_ino, {}});
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0) record({"rename", 0, to});
    return result;
}

namespace {

ino_t inodeOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) ADD_FAILURE() << "cannot stat " << path;
    return status.st_ino;
}

class DurableWrite : public ::testing::Test {
protected:
    void SetUp() override {
        std::lock_guard lock(callsMutex);
        calls.clear();
        recording = true;
    }
    void TearDown() override {
        std::lock_guard lock(callsMutex);
        recording = false;
    }
    static std::vector<Call> recorded() {
        std::lock_guard lock(callsMutex);
        return calls;
    }
    // Where the fsync of `inode` is in `trace`, from `from` on; trace.size() if nowhere.
    static std::size_t syncOf(const std::vector<Call>& trace, ino_t inode, std::size_t from = 0) {
        for (std::size_t i = from; i < trace.size(); ++i)
            if (trace[i].name == "fsync" && trace[i].inode == inode) return i;
        return trace.size();
    }
    static std::size_t renameTo(const std::vector<Call>& trace, const fs::path& target) {
        for (std::size_t i = 0; i < trace.size(); ++i)
            if (trace[i].name == "rename" && fs::path(trace[i].target) == target) return i;
        return trace.size();
    }

    testing_support::TempDir dir;
};

TEST_F(DurableWrite, AReplacedFileIsSyncedThenRenamedThenItsDirectorySynced) {
    const fs::path target = dir.path() / "save.bin";
    dir.write("save.bin", "old");
    const std::uint8_t bytes[] = {1, 2, 3};
    KSFramework::replaceFile(target, bytes, sizeof bytes);

    const std::vector<Call> trace = recorded();
    const std::size_t renamed = renameTo(trace, target);
    ASSERT_LT(renamed, trace.size()) << "no rename onto the target";
    EXPECT_LT(syncOf(trace, inodeOf(target)), renamed) << "the bytes must be on the disk before the rename";
    EXPECT_LT(syncOf(trace, inodeOf(dir.path()), renamed), trace.size())
        << "the directory must be synced after the rename";
}

TEST_F(DurableWrite, EveryDirectoryAWriteCreatesIsSyncedInItsParent) {
    const fs::path target = dir.path() / "Bundles/Android/big";
    KSFramework::Util::WriteFile(target.string(), base::Bytes{7}, false);

    const std::vector<Call> trace = recorded();
    const std::size_t renamed = renameTo(trace, target);
    ASSERT_LT(renamed, trace.size()) << "no rename onto the target";
    // Bundles/ is an entry of the test's directory, Android/ of Bundles/.
    EXPECT_LT(syncOf(trace, inodeOf(dir.path())), renamed);
    EXPECT_LT(syncOf(trace, inodeOf(dir.path() / "Bundles")), renamed);
    EXPECT_LT(syncOf(trace, inodeOf(dir.path() / "Bundles/Android"), renamed), trace.size());
}

}  // namespace
