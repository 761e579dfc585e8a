// FileList — read once per file, listed in path order.
#include "pack/FileList.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "base/Md5.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

FileList::Files FileList::of(const fs::path& release) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(release)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().lexically_relative(release).generic_string();
        // The whole relative path is compared, so just the two files at the release's root are
        // skipped; "Lua/config.json" would be listed.
        if (path == FileName || path == "config.json") continue;
        const std::string content = readFile(entry.path());
        // Hash and size come from the same bytes, so they agree with each other; the map sorts the
        // paths, whatever order the directory walk gives.
        files[path] = {base::md5Hex(content), content.size()};
    }
    return files;
}

std::string FileList::text(const Files& files) {
    std::ostringstream list;
    // With the path last, a name containing spaces still parses by splitting at the first two
    // spaces.
    for (const auto& [path, file] : files) list << file.md5 << ' ' << file.size << ' ' << path << '\n';
    return list.str();
}

void FileList::write(const fs::path& release) {
    // This creates or empties the list before of() walks the release, which works because of()
    // skips that name.
    std::ofstream out(release / FileName, std::ios::binary | std::ios::trunc);
    out << text(of(release));
    if (!out) throw std::runtime_error("cannot write " + (release / FileName).string());
}

}  // namespace KSFramework
