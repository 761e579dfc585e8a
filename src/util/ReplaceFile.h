// ReplaceFile — atomic replacement of a file's bytes: they go to a fresh
// file beside the target, reach the disk, and are renamed over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace KSFramework {

// Replaces `target` with exactly `size` bytes, or leaves it untouched.  A
// replaced file keeps its permission bits, and a symbolic link keeps
// pointing where it did, as with an in-place rewrite.  The first write into
// a directory removes the temporaries that killed writers left there.
void replaceFile(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size);

}  // namespace KSFramework
