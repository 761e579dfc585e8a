// PackSource — a game's source tree as `kshost pack` reads it, checked for
// shape before anything is built: the scripts under Lua/, one bundle per
// asset directory (or per atlas directory), the declared dependencies
// between bundles and the files copied as they are (docs/pack.md).
//
// Scanning reads names and the dependency file only; the contents of
// scripts and assets are checked when BundlePacker builds their bundle.
// Names starting with "." are skipped everywhere, so editor and
// version-control files can lie in the tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/Bytes.h"

namespace KSFramework {

enum class PackFileKind {
    Script,             // Lua/**.lua
    Text,               // .txt .bytes .json .xml .csv
    Texture,            // .png .jpg .jpeg
    AudioClip,          // .wav .ogg .flac
    Material,           // .mat
    Template,           // .template
    VideoClip,          // .mp4 .m4v .mov
    UIPackage,          // .uipackage
    AtlasDescription,   // atlas.json, which makes its directory an atlas
    AtlasImage,         // the one image beside atlas.json
    Copied,             // version.txt, stage, config.json
};

struct PackFile {
    std::string path;  // relative to the tree, "/"-separated: what messages name
    std::filesystem::path full;
    PackFileKind kind;
    std::string assetName;  // the asset's name inside its bundle
};

class PackSource {
public:
    enum class BundleKind { Scripts, Directory, Atlas };

    struct Bundle {
        BundleKind kind;
        std::string key;        // the bundle file's path under Bundles/<platform>/
        std::string directory;  // the source directory, relative to the tree
        std::vector<PackFile> files;            // by path; an atlas: description, then image
        std::vector<std::string> dependencies;  // bundle keys, as declared
    };

    // Fixed names of the layout.
    static constexpr const char* ScriptsDirectory = "Lua";
    static constexpr const char* DependencyFile = "dependencies.json";
    static constexpr const char* AtlasDescription = "atlas.json";
    static constexpr const char* ScriptBundleName = "lgame";

    // Throws PackError naming the file or directory at fault.
    static PackSource scan(const std::filesystem::path& root);

    // The bytes of a file of the tree; PackError when it cannot be read.
    static base::Bytes read(const PackFile& file);

    const std::filesystem::path& root() const noexcept { return root_; }
    // The script bundle first, then the asset bundles in the tree's order:
    // directories by name, each before its sub-directories.
    const std::vector<Bundle>& bundles() const noexcept { return bundles_; }
    // version.txt, stage and config.json, in that order.
    const std::vector<PackFile>& copied() const noexcept { return copied_; }

private:
    explicit PackSource(std::filesystem::path root) : root_(std::move(root)) {}

    void scanTop();
    void scanScripts(const std::filesystem::path& directory);
    void scanAssets(const std::filesystem::path& directory);
    void addBundle(Bundle bundle);
    void readDependencies(const std::filesystem::path& file);
    std::string relative(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    std::vector<Bundle> bundles_;
    std::vector<PackFile> copied_;
};

}  // namespace KSFramework
