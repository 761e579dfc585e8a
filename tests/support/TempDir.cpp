// TempDir — mkdtemp-backed scratch directories for tests.
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Creates a uniquely named directory, keeps its path in path_ and deletes the tree with the
// object. Writing goes through file(), so missing parents are made first, while read is static and
// takes a path as it stands. Failures to create, write or read throw.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kshost-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, nul-terminated copy; pattern
    // keeps the template for the error message.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = buffer.data();
}

TempDir::~TempDir() {
    // The error_code overload reports failure here instead of throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::file(const std::string& relative) const {
    // `relative` must not be absolute, because the join would then drop path_.
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    return full;
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& bytes) const {
    auto full = file(relative);
    std::ofstream out(full, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + full.string());
    return full;
}

std::string TempDir::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testing_support
