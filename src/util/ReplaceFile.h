// ReplaceFile — atomic replacement of a file's bytes: they go to a fresh
// file beside the target, reach the disk, and are renamed over it; the
// rename reaches the disk too.  A writer killed on the way leaves its
// temporary file (".tmp-<pid>-<n>.part") and the target as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace KSFramework {

// Replaces `target` with exactly `size` bytes, or leaves it untouched.  A
// replaced file keeps its permission bits, and a symbolic link keeps
// pointing where it did, as with an in-place rewrite.  The first write into
// a directory removes the temporaries that killed writers left there.
// Should the directory fail to reach the disk after the rename, the error
// is thrown although the target already holds the new bytes.
void replaceFile(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size);

// Creates `directory` and its missing parents, each new one on the disk in
// its parent before the next.
void createDirectories(const std::filesystem::path& directory);

// Removes the temporaries that killed writers left in `root` and every
// directory below it (symbolic links are not followed).  Failures are
// ignored, as in the clean-up a write does.
void removeStaleTemporaries(const std::filesystem::path& root);

}  // namespace KSFramework
