// FileList — "files.txt", a hot-update release's list of its files: one
// "md5 size path" line per file (lowercase hex MD5, size in bytes, the path
// relative to the release with '/' separators), sorted by path.  A
// hot-update script compares it with what it has and downloads what
// differs, so any static file server can serve a release that carries it.
// The list never names itself, nor the gate configuration "config.json":
// that belongs to each deployment, not to the release.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace KSFramework {

class FileList {
public:
    static constexpr const char* FileName = "files.txt";

    struct File {
        std::string md5;
        std::uint64_t size = 0;
    };
    // By path relative to the release.
    using Files = std::map<std::string, File>;

    // Every regular file under `release` but the two above.  Throws
    // std::runtime_error for a file it cannot read.
    static Files of(const std::filesystem::path& release);
    static std::string text(const Files& files);
    // Writes release/files.txt for the files under `release`.
    static void write(const std::filesystem::path& release);
};

}  // namespace KSFramework
