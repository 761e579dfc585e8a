// TempDir — a fresh directory under the system's temporary directory,
// removed with everything in it when the object goes away.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // path() / relative, with its parent directories created.
    std::filesystem::path file(const std::string& relative) const;
    // Writes bytes to path() / relative (parents created) and returns the path.
    std::filesystem::path write(const std::string& relative, const std::string& bytes) const;
    static std::string read(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
