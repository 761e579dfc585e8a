// StagedDirectory — unique sibling names, renames and the clean-up.
#include "pack/StagedDirectory.h"

#include <unistd.h>

#include <random>
#include <string>
#include <system_error>

#include "util/StaleFiles.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;

// ".<target name>.<purpose>-": the start of the names of the hidden
// siblings, which go on with the pid of the process that made them.
std::string siblingPrefix(const fs::path& target, const std::string& purpose) {
    return "." + target.filename().string() + "." + purpose + "-";
}

// A name beside `target` that nothing has, made with `create`.
template <class Create>
fs::path uniqueSibling(const fs::path& target, const std::string& purpose, Create create) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0;; ++attempt) {
        const fs::path candidate = target.parent_path() / (siblingPrefix(target, purpose) + std::to_string(::getpid()) +
                                                           "-" + std::to_string(random() % 1000000000));
        if (create(candidate)) return candidate;
        if (attempt == 100)
            throw fs::filesystem_error("no free name beside the target for a " + purpose + " directory", target,
                                       std::make_error_code(std::errc::file_exists));
    }
}

}  // namespace

StagedDirectory::StagedDirectory(fs::path target) : target_(std::move(target)) {
    fs::create_directories(target_.parent_path());
    // What builds that were killed left beside the target.
    for (const char* purpose : {"staging", "replaced"})
        removeStaleEntries(target_.parent_path(), siblingPrefix(target_, purpose), "");
    staging_ = uniqueSibling(target_, "staging", [](const fs::path& p) { return fs::create_directory(p); });
}

StagedDirectory::~StagedDirectory() {
    if (committed_) return;
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
}

void StagedDirectory::commit() {
    if (!fs::exists(fs::symlink_status(target_))) {
        fs::rename(staging_, target_);
        committed_ = true;
        return;
    }
    const fs::path old = uniqueSibling(target_, "replaced", [](const fs::path& p) {
        return !fs::exists(fs::symlink_status(p));
    });
    fs::rename(target_, old);
    try {
        fs::rename(staging_, target_);
    } catch (...) {
        std::error_code ignored;
        fs::rename(old, target_, ignored);
        throw;
    }
    committed_ = true;
    std::error_code ignored;  // the new directory is in place; a stale old copy is only clutter
    fs::remove_all(old, ignored);
}

}  // namespace KSFramework
