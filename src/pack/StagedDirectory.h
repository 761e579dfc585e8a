// StagedDirectory — a directory built out of sight beside its final place
// and put there whole: until commit() the target is untouched, and a build
// that fails (an exception, an early return) removes what it staged.
//
// The staging directory is a hidden sibling of the target (same file
// system, so the final step is a rename).  commit() replaces a directory
// already at the target: it is moved aside, the staged one renamed in, and
// the old one removed, or put back when the rename fails.  The caller
// decides whether an existing target may be replaced.
#pragma once

#include <filesystem>

namespace KSFramework {

class StagedDirectory {
public:
    // Creates the staging directory, and the target's parents if missing.
    // Throws std::filesystem::filesystem_error when they cannot be made.
    explicit StagedDirectory(std::filesystem::path target);
    ~StagedDirectory();
    StagedDirectory(const StagedDirectory&) = delete;
    StagedDirectory& operator=(const StagedDirectory&) = delete;

    // Where to build.
    const std::filesystem::path& path() const noexcept { return staging_; }
    const std::filesystem::path& target() const noexcept { return target_; }
    // Puts the staged directory at the target.  On failure the target is
    // as it was and the staging directory is still there.
    void commit();

private:
    std::filesystem::path target_;
    std::filesystem::path staging_;
    bool committed_ = false;
};

}  // namespace KSFramework
