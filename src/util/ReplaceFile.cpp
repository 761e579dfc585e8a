// ReplaceFile — atomic replacement of a file's bytes.
#include "util/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "util/FileDescriptor.h"
#include "util/StaleFiles.h"

namespace fs = std::filesystem;

namespace KSFramework {
namespace {

// Replaces files so that a reader finds either the old bytes or the new ones. replaceFile writes a
// temporary beside the target, flushes it, renames it over the target and then flushes the
// directory; that order is what makes a crash harmless to the old content. The prefix and suffix
// tie the writer to the clean-up: temporaries are named with them, and reclaimOnce and
// removeStaleTemporaries look for them. Changing either leaves temporaries of the former form
// unrecognised.
constexpr std::string_view kTemporaryPrefix = ".tmp-";
constexpr std::string_view kTemporarySuffix = ".part";

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop moves on by what was taken; an
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwSystem("cannot write file", path, errno);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// The temporary files that killed writers left in `directory`, removed the
// first time this process writes there (later ones are its own or a live
// writer's).
void reclaimOnce(const fs::path& directory) {
    static std::mutex mutex;
    static std::set<fs::path> reclaimed;
    {
        // The lock covers only the set, not the slower removal. Another thread may write here
        // meanwhile, since its temporaries carry this live process's pid and are skipped.
        std::lock_guard lock(mutex);
        if (!reclaimed.insert(directory).second) return;
    }
    removeStaleEntries(directory, kTemporaryPrefix, kTemporarySuffix);
}

// Puts the entries of `directory` (a rename, a new name) on the disk.
// File systems that cannot sync a directory say EINVAL; they have nothing
// to sync.
void syncDirectory(const fs::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) throwSystem("cannot open directory", directory, errno);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) throwSystem("cannot flush directory", directory, errno);
}

}  // namespace

void replaceFile(const fs::path& target, const std::uint8_t* data, std::size_t size) {
    fs::path real = target;
    std::error_code ec;
    // Renaming over a link would replace the link itself, so the work moves to the file it
    // resolves to.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) real = resolved;
    }
    struct stat old {};
    const bool existed = ::stat(real.c_str(), &old) == 0;

    reclaimOnce(real.parent_path());
    static std::atomic<unsigned> counter{0};
    fs::path temp;
    int raw = -1;
    for (int attempt = 0; raw < 0; ++attempt) {
        // In the same directory, because a rename cannot cross file systems. The pid separates
        // processes and the counter separates calls within one, as in ".tmp-1234-0.part".
        temp = real.parent_path() / (std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter.fetch_add(1)) + std::string(kTemporarySuffix));
        // O_EXCL refuses a name already taken; the loop then tries the next counter value, giving
        // up after 101 attempts.
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && (errno != EEXIST || attempt >= 100)) throwSystem("cannot create file", temp, errno);
    }
    FileDescriptor fd(raw);
    try {
        // The mode given to open is cut by the umask, so the old file's bits are set explicitly.
        if (existed && ::fchmod(fd.get(), old.st_mode & 07777) != 0) throwSystem("cannot set mode of", temp, errno);
        writeAll(fd.get(), data, size, temp);
        // Before the rename, or a crash could leave the target's name on a file whose bytes never
        // reached the disk.
        if (::fsync(fd.get()) != 0) throwSystem("cannot flush file", temp, errno);
        if (fd.close() != 0) throwSystem("cannot write file", temp, errno);
        if (::rename(temp.c_str(), real.c_str()) != 0) throwSystem("cannot replace file", real, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block: after the rename there is no temporary left to unlink.
    syncDirectory(real.parent_path());
}

void createDirectories(const fs::path& directory) {
    std::vector<fs::path> missing;  // innermost first
    // Stops at the nearest existing ancestor. With only "a" present, "a/b/c" collects a/b/c and
    // a/b, and the reverse loop makes a/b first.
    for (fs::path at = directory; !at.empty() && !fs::exists(at); at = at.parent_path()) missing.push_back(at);
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        std::error_code error;
        // Made by another writer meanwhile, it is there all the same.
        if (!fs::create_directory(*at, error) && error) throw fs::filesystem_error("cannot create directory", *at, error);
        syncDirectory(at->has_parent_path() ? at->parent_path() : fs::path("."));
    }
    if (!fs::is_directory(directory))
        throw fs::filesystem_error("not a directory", directory, std::make_error_code(std::errc::not_a_directory));
}

void removeStaleTemporaries(const fs::path& root) {
    std::vector<fs::path> directories{root};
    std::error_code error;
    // Directories are gathered before anything is removed, so the walk does not run over vanishing
    // entries. An error ends the walk, and those found so far are still cleaned.
    for (fs::recursive_directory_iterator at(root, error), end; !error && at != end; at.increment(error))
        if (at->is_directory(error) && !at->is_symlink(error)) directories.push_back(at->path());
    for (const fs::path& directory : directories)
        removeStaleEntries(directory, kTemporaryPrefix, kTemporarySuffix);
}

}  // namespace KSFramework
