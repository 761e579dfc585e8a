// ScriptFiles — the editor's script files found whatever the letter case of
// their paths.  Scripts ask for lower-case paths ("hotupdate/hotupdate.lua");
// the files may be written "HotUpdate/HotUpdate.lua", which the editor's
// file systems find and a case-sensitive one does not.  The tree under the
// root is indexed by case-folded relative path once, and walked again only
// when a path is not in the index (a file added, renamed or removed since).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace KSFramework {

class ScriptFiles {
public:
    // The regular file under `root` whose relative path folds to the same
    // lower case (base::lowerCase) as `relPath`, the exact spelling first;
    // nullopt when there is none.
    std::optional<std::filesystem::path> find(const std::filesystem::path& root, const std::string& relPath);

private:
    void index(const std::filesystem::path& root);
    std::optional<std::filesystem::path> indexed(const std::string& folded) const;

    std::optional<std::filesystem::path> root_;
    std::unordered_map<std::string, std::filesystem::path> files_;  // by folded relative path
};

}  // namespace KSFramework
