// PackError — what is wrong with a source tree that `kshost pack` was given:
// the file at fault (relative to the tree, "" for the tree as a whole) and
// what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

namespace KSFramework {

class PackError : public std::runtime_error {
public:
    PackError(std::string file, const std::string& problem)
        : std::runtime_error(file.empty() ? problem : file + ": " + problem), file_(std::move(file)) {}

    const std::string& file() const noexcept { return file_; }

private:
    std::string file_;
};

}  // namespace KSFramework
