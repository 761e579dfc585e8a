// ScriptFiles — the case-folded index of one script tree.
#include "resources/ScriptFiles.h"

#include <system_error>

#include "base/Text.h"

namespace fs = std::filesystem;

namespace KSFramework {
namespace {

bool isFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::optional<fs::path> ScriptFiles::find(const fs::path& root, const std::string& relPath) {
    if (const fs::path exact = root / relPath; isFile(exact)) return exact;
    const std::string folded = base::lowerCase(relPath);
    if (root_ == root)
        if (auto found = indexed(folded)) return found;
    index(root);
    return indexed(folded);
}

std::optional<fs::path> ScriptFiles::indexed(const std::string& folded) const {
    const auto found = files_.find(folded);
    if (found == files_.end() || !isFile(found->second)) return std::nullopt;
    return found->second;
}

void ScriptFiles::index(const fs::path& root) {
    root_ = root;
    files_.clear();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string key = base::lowerCase(fs::relative(it->path(), root, ec).generic_string());
        // Two spellings of one path: the smaller is kept, so the choice does
        // not depend on the order the directory lists them in.
        const auto [at, added] = files_.try_emplace(key, it->path());
        if (!added && it->path() < at->second) at->second = it->path();
    }
}

}  // namespace KSFramework
