// PackSource — the walk over the tree: listings sorted by name so that a
// pack is the same on every machine, kinds by file extension, and bundle
// names by ResMgr's naming rules, which the host applies when it loads.
#include "pack/PackSource.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>

#include "base/Text.h"
#include "pack/PackDescriptions.h"
#include "pack/PackError.h"
#include "resources/ResMgr.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;

// Used in both directions by scanTop: apart from the dependency file no other file may lie at the
// top, and each of these must be there.
constexpr std::array<const char*, 3> copiedFiles = {"version.txt", "stage", "config.json"};

struct KindRule {
    std::string_view extension;
    PackFileKind kind;
};

// Extensions are written in lower case with their dot, because kindOf lower-cases the file's
// extension before comparing. An upper-case entry here would never match.
constexpr KindRule kindRules[] = {
    {".txt", PackFileKind::Text},         {".bytes", PackFileKind::Text},      {".json", PackFileKind::Text},
    {".xml", PackFileKind::Text},         {".csv", PackFileKind::Text},        {".png", PackFileKind::Texture},
    {".jpg", PackFileKind::Texture},      {".jpeg", PackFileKind::Texture},    {".wav", PackFileKind::AudioClip},
    {".ogg", PackFileKind::AudioClip},    {".flac", PackFileKind::AudioClip},  {".mat", PackFileKind::Material},
    {".template", PackFileKind::Template}, {".mp4", PackFileKind::VideoClip},  {".m4v", PackFileKind::VideoClip},
    {".mov", PackFileKind::VideoClip},    {".uipackage", PackFileKind::UIPackage},
};

// Only the last extension counts, in any letter case: "Icon.PNG" is a texture and "notes.png.txt"
// is text. Nothing is returned for an unknown one, and the caller decides how to report it.
std::optional<PackFileKind> kindOf(const fs::path& file) {
    const std::string extension = base::lowerCase(file.extension().string());
    for (const KindRule& rule : kindRules)
        if (rule.extension == extension) return rule.kind;
    return std::nullopt;
}

std::string knownExtensions() {
    std::string text;
    for (const KindRule& rule : kindRules) text += (text.empty() ? "" : " ") + std::string(rule.extension);
    return text;
}

// The entries of a directory that take part, files and directories apart,
// each sorted by name.
struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> directories;
};

// Lists one level only; the callers do the descending. `shownAs` is the directory's path for
// messages, empty for the root so that entries there are shown without a leading slash.
Listing list(const fs::path& directory, const std::string& shownAs) {
    Listing listing;
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) throw PackError(shownAs, "cannot be listed: " + error.message());
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        // Names starting with a dot are skipped before any check, so even an entry of a kind
        // refused below does no harm when hidden.
        if (name.starts_with(".")) continue;
        const std::string shown = shownAs.empty() ? name : shownAs + "/" + name;
        // The type queries follow links, so this test must come before the plain directory test,
        // which a link to a directory would also pass. A link to a regular file is taken as that
        // file; a dangling one ends in the last branch.
        if (entry.is_symlink() && entry.is_directory())
            throw PackError(shown, "is a symbolic link to a directory, which the packer does not follow");
        if (entry.is_directory()) listing.directories.push_back(entry.path());
        else if (entry.is_regular_file()) listing.files.push_back(entry.path());
        else throw PackError(shown, "is neither a regular file nor a directory");
    }
    // The order in which a directory iterator yields entries is unspecified, so without the
    // sorting the order of files in a bundle could differ between machines.
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.directories.begin(), listing.directories.end());
    return listing;
}

}  // namespace

// The constructor only takes the root; the walk fills the rest. Since any problem throws, a caller
// never receives a partly scanned source.
PackSource PackSource::scan(const fs::path& root) {
    if (!fs::is_directory(root)) throw PackError("", "there is no source tree at " + root.string());
    PackSource source(root);
    source.scanTop();
    return source;
}

// Reads the whole file into memory. Binary mode keeps the bytes as they are on disk, without
// line-end translation on Windows.
base::Bytes PackSource::read(const PackFile& file) {
    std::ifstream in(file.full, std::ios::binary);
    if (!in) throw PackError(file.path, std::string("cannot be opened: ") + std::strerror(errno));
    base::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw PackError(file.path, "cannot be read to its end");
    return bytes;
}

// Works on the path text alone, without touching the disk, and yields forward slashes on each
// platform. It relies on paths being built from root_, as those from list are: root "game" and
// "game/UI/a.png" give "UI/a.png".
std::string PackSource::relative(const fs::path& path) const { return path.lexically_relative(root_).generic_string(); }

// Sets the order of the scan: top files, scripts, asset directories, then dependencies. The
// dependency file is only remembered when met, because its names can be resolved only after all
// bundles exist.
void PackSource::scanTop() {
    const Listing top = list(root_, "");
    std::optional<fs::path> dependencyFile;
    for (const fs::path& file : top.files) {
        const std::string name = file.filename().string();
        if (name == DependencyFile) {
            dependencyFile = file;
            continue;
        }
        if (std::find(copiedFiles.begin(), copiedFiles.end(), name) == copiedFiles.end())
            throw PackError(name, "is no file the top of a source tree holds (version.txt, stage, config.json, " +
                                      std::string(DependencyFile) + "); assets go in directories");
    }
    // Asks the file system for each required name, so a directory called "stage" counts as missing
    // too.
    for (const char* name : copiedFiles) {
        if (!fs::is_regular_file(root_ / name))
            throw PackError(name, "is missing: the in-app directory carries it, so the source tree must have it");
        copied_.push_back({name, root_ / name, PackFileKind::Copied, name});
    }

    // The name must match with its exact letter case. A near match such as "lua" is not accepted,
    // but it is mentioned in the error.
    const auto scripts = std::find_if(top.directories.begin(), top.directories.end(),
                                      [](const fs::path& d) { return d.filename() == ScriptsDirectory; });
    if (scripts == top.directories.end()) {
        std::string hint;
        for (const fs::path& d : top.directories)
            if (base::lowerCase(d.filename().string()) == base::lowerCase(ScriptsDirectory))
                hint = " (there is " + d.filename().string() + "/, but the name is " + ScriptsDirectory + ")";
        throw PackError(ScriptsDirectory, "is missing: the scripts of the game go in " + std::string(ScriptsDirectory) +
                                              "/" + hint);
    }
    // Scripts come before assets so that addBundle, which compares a new bundle with earlier ones,
    // blames the asset directory when one would take the script bundle's name.
    scanScripts(*scripts);
    for (const fs::path& directory : top.directories)
        if (directory != *scripts) scanAssets(directory);
    if (dependencyFile) readDependencies(*dependencyFile);
}

// Gathers the scripts of the whole subtree into one bundle, unlike scanAssets, which makes one per
// directory.
void PackSource::scanScripts(const fs::path& directory) {
    Bundle bundle{BundleKind::Scripts, Util::MD5Path(ScriptBundleName), ScriptsDirectory, {}, {}};
    std::map<std::string, std::string> byName;  // lower-case relative path -> file
    // An explicit stack replaces recursion. The last directory pushed is visited first, so files
    // are not met in path order; the sort at the end restores it.
    for (std::vector<fs::path> pending{directory}; !pending.empty();) {
        // Copied and not referenced, because pop_back destroys the element and the insert below
        // may move the others.
        const fs::path current = pending.back();
        pending.pop_back();
        const Listing listing = list(current, relative(current));
        for (const fs::path& file : listing.files) {
            const std::string path = relative(file);
            if (base::lowerCase(file.extension().string()) != ".lua")
                throw PackError(path, "is not a Lua script: " + std::string(ScriptsDirectory) +
                                          "/ holds only .lua files");
            // The loader asks for the module path lower-cased, ".lua" appended.
            const std::string scriptPath = base::lowerCase(file.lexically_relative(directory).generic_string());
            // On a case-sensitive file system "UI/Main.lua" and "ui/main.lua" can both exist, yet
            // both become "ui/main.lua". The second is refused and the message names the first.
            if (const auto [at, added] = byName.emplace(scriptPath, path); !added)
                throw PackError(path, "has the same lower-case path as " + at->second +
                                          ", so the two would be one script");
            // The script's asset name is derived from the lower-case path below the scripts
            // directory, while the path kept for messages includes that directory and the original
            // letter case.
            bundle.files.push_back({path, file, PackFileKind::Script, Util::MD5Path(scriptPath)});
        }
        pending.insert(pending.end(), listing.directories.begin(), listing.directories.end());
    }
    if (bundle.files.empty()) throw PackError(ScriptsDirectory, "holds no .lua scripts");
    // Sorting by full path makes the order independent of how the walk went through the
    // directories.
    std::sort(bundle.files.begin(), bundle.files.end(),
              [](const PackFile& a, const PackFile& b) { return a.path < b.path; });
    addBundle(std::move(bundle));
}

// Makes at most one bundle of the directory's own files, then recurses. A directory holding only
// directories gets no bundle, and those inside an atlas directory are scanned as well.
void PackSource::scanAssets(const fs::path& directory) {
    const std::string path = relative(directory);
    const Listing listing = list(directory, path);
    const bool atlas = std::any_of(listing.files.begin(), listing.files.end(),
                                   [](const fs::path& f) { return f.filename() == AtlasDescription; });
    if (atlas) {
        // One atlas per directory, named by the directory's path: its bundle
        // is that path lower-cased, its asset the last step (GetAssetName).
        Bundle bundle{BundleKind::Atlas, base::lowerCase(path), path, {}, {}};
        const std::string name = ResMgr::GetAssetName(path);
        // The description goes in first, whatever its place in the listing. The checks below
        // depend on that: one file means no image yet, two mean the atlas is complete.
        bundle.files.push_back({path + "/" + AtlasDescription, directory / AtlasDescription,
                                PackFileKind::AtlasDescription, name});
        for (const fs::path& file : listing.files) {
            if (file.filename() == AtlasDescription) continue;
            const std::string filePath = relative(file);
            // A size above 1 says an image was already taken, so a second texture is refused just
            // like a file of another kind. The image gets the same asset name as the description.
            if (kindOf(file) != PackFileKind::Texture || bundle.files.size() > 1)
                throw PackError(filePath, "lies in an atlas directory, which holds only " +
                                              std::string(AtlasDescription) + " and one .png or .jpg image");
            bundle.files.push_back({filePath, file, PackFileKind::AtlasImage, name});
        }
        if (bundle.files.size() < 2)
            throw PackError(bundle.files.front().path, "describes an atlas, but no .png or .jpg image lies beside it");
        addBundle(std::move(bundle));
    } else if (!listing.files.empty()) {
        // The first file's path is enough to ask for the bundle name, which then stands for the
        // whole directory. The branch condition guarantees that there is a first file.
        Bundle bundle{BundleKind::Directory, ResMgr::Current().GetBundleName(relative(listing.files.front())), path,
                      {}, {}};
        std::map<std::string, std::string> byName;  // asset name -> file
        for (const fs::path& file : listing.files) {
            const std::string filePath = relative(file);
            const auto kind = kindOf(file);
            if (!kind)
                throw PackError(filePath, "is of no kind the packer knows (by extension: " + knownExtensions() + ")");
            const std::string name = ResMgr::GetAssetName(filePath);
            // "Icon.png" and "icon.jpg" would both be the asset "icon", and a bundle could not
            // tell them apart by name. The check is per directory, so the same name may appear
            // again in another bundle.
            if (const auto [at, added] = byName.emplace(name, filePath); !added)
                throw PackError(filePath, "would be the asset \"" + name + "\", and so would " + at->second +
                                              ": asset names leave out the extension and letter case");
            bundle.files.push_back({filePath, file, *kind, name});
        }
        addBundle(std::move(bundle));
    }
    for (const fs::path& sub : listing.directories) scanAssets(sub);
}

// The one way into bundles_. Each new bundle is compared with those already there, so every pair
// is checked once and keys stay unique.
void PackSource::addBundle(Bundle bundle) {
    for (const Bundle& other : bundles_) {
        // Tested before the general clash because the script bundle's key is a hash, which would
        // mean little to the user without this explanation.
        if (other.key == bundle.key && other.kind == BundleKind::Scripts)
            throw PackError(bundle.directory, "would be the bundle \"" + bundle.key + "\", which is the name of the "
                                              "script bundle made of " + other.directory + "/");
        if (other.key == bundle.key)
            throw PackError(bundle.directory, "would be the bundle \"" + bundle.key + "\", and so would " +
                                                  other.directory + " (bundle names ignore letter case)");
        // True when `inner` lies below `outer` as a path. The slash test keeps mere prefixes
        // apart: for "ui/icons", index 8 of "ui/icons/small" is a slash, but in "ui/icons2" it is
        // "2". The size comparison comes first so that the index is valid.
        const auto inside = [](const std::string& outer, const std::string& inner) {
            return inner.size() > outer.size() && inner.starts_with(outer) && inner[outer.size()] == '/';
        };
        // Tried both ways round, so the result does not depend on which of the two was added
        // first.
        if (inside(other.key, bundle.key) || inside(bundle.key, other.key))
            throw PackError(bundle.directory, "is an atlas inside the atlas " + other.directory +
                                                  ": one's bundle file would have to be the other's folder");
    }
    bundles_.push_back(std::move(bundle));
}

// Resolves the declared directory names to bundles and stores the dependencies on them. Must run
// after the last addBundle: it holds pointers into bundles_, which a further push_back could
// invalidate.
void PackSource::readDependencies(const fs::path& file) {
    // Built only to go through read, which uses the paths and not the kind or asset name.
    const PackFile dependencyFile{DependencyFile, file, PackFileKind::Copied, ""};
    const base::Bytes bytes = read(dependencyFile);
    // The view refers to `bytes`, which must stay alive during the call; the result owns its
    // strings.
    const auto declared =
        readDependencyFile(DependencyFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

    // Directories are named as in the tree; letter case does not matter,
    // as it does not for bundle names.
    std::map<std::string, Bundle*> byDirectory;
    // The script bundle is left out, so it can neither declare dependencies nor be one; naming its
    // directory gives the error for an unknown bundle.
    for (Bundle& bundle : bundles_)
        if (bundle.kind != BundleKind::Scripts) byDirectory.emplace(base::lowerCase(bundle.directory), &bundle);
    // Trailing slashes and letter case are dropped before the lookup, so "UI/Icons/" and
    // "ui/icons" find the same bundle. `role` is the wording that tells the user which entry
    // failed.
    const auto find = [&](std::string name, const std::string& role) -> Bundle& {
        while (name.ends_with("/")) name.pop_back();
        const auto found = byDirectory.find(base::lowerCase(name));
        if (found == byDirectory.end())
            throw PackError(DependencyFile, role + " is no asset bundle of the source tree (a directory that holds "
                                                   "assets, or an atlas directory)");
        return *found->second;
    };

    // Keyed by the bundle and not by its spelling, because "UI/Icons" and "ui/icons/" are distinct
    // JSON members for one bundle. Without this their lists would be silently joined.
    std::map<const Bundle*, std::string> declaredAs;
    for (const auto& [name, dependencies] : declared) {
        Bundle& bundle = find(name, "\"" + name + "\"");
        if (const auto [at, added] = declaredAs.emplace(&bundle, name); !added)
            throw PackError(DependencyFile, "\"" + name + "\" and \"" + at->second + "\" are the same bundle");
        // What is stored is the dependency's bundle key, not the directory as written, in the
        // declared order. A dependency needs no entry of its own in the file.
        for (const std::string& dependency : dependencies)
            bundle.dependencies.push_back(
                find(dependency, "\"" + dependency + "\" (a dependency of \"" + name + "\")").key);
    }
}

}  // namespace KSFramework
