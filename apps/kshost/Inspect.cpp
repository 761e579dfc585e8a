// Inspect — every file is stripped first, as the host does before it opens
// a bundle, so escaped and plain bundles list alike; only tables are read.
// Bundle files are named by the MD5 of their source directory, so a
// directory's listing names them through the source tree's scan, which
// gives each bundle the file name the pack gave it.
#include "Inspect.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "Quantities.h"
#include "base/Text.h"
#include "pack/PackError.h"
#include "pack/PackSource.h"
#include "platform/engine/BundleFormat.h"
#include "platform/engine/FormatError.h"
#include "resources/KResourceModule.h"
#include "util/Util.h"

namespace kshost {
namespace {

namespace fs = std::filesystem;
using KSFramework::PackSource;

engine::BundleTable readTable(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string() + ": " + std::strerror(errno));
    base::Bytes bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw std::runtime_error("cannot read " + file.string() + " to its end");
    const base::Bytes bundle = KSFramework::Util::Strip(std::move(bytes));
    try {
        return engine::parseBundle(bundle);
    } catch (const engine::FormatError& e) {
        throw std::runtime_error(file.string() + " is no bundle: " + e.what());
    }
}

// Bundle file names (paths under Bundles/<platform>/) and the source
// directories they were packed from.
using SourceNames = std::map<std::string, std::string>;

// The script bundle's name is fixed; an atlas is named by its own path.
// Every other bundle needs the source tree.
SourceNames namesFrom(const std::optional<PackSource>& tree) {
    const std::string scripts = std::string(PackSource::ScriptsDirectory) + "/";
    SourceNames names{{KSFramework::Util::MD5Path(PackSource::ScriptBundleName), scripts}};
    if (!tree) return names;
    for (const PackSource::Bundle& bundle : tree->bundles())
        names[bundle.key] = bundle.kind == PackSource::BundleKind::Scripts ? scripts : bundle.directory;
    return names;
}

bool isMd5(const std::string& name) {
    return name.size() == 32 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

constexpr const char* kManifest = "(manifest)";
constexpr const char* kUnknown = "?";

struct Row {
    std::string source;  // kManifest, kUnknown or the source path
    std::size_t assets = 0;
    std::uint64_t bytes = 0;
    std::string file;  // under Bundles/<platform>/
};

// The manifest first, then the source paths as a reader looks them up (in
// any letter case), then the bundles of unknown source by file name.
bool listedBefore(const Row& a, const Row& b) {
    const auto rank = [](const Row& row) { return row.source == kManifest ? 0 : row.source == kUnknown ? 2 : 1; };
    const auto key = [](const Row& row) { return base::lowerCase(row.source); };
    return std::tuple(rank(a), key(a), a.file) < std::tuple(rank(b), key(b), b.file);
}

std::vector<Row> rowsOf(const fs::path& platform, const SourceNames& names) {
    std::vector<Row> rows;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(platform)) {
        if (!entry.is_regular_file()) continue;
        Row row;
        row.file = entry.path().lexically_relative(platform).generic_string();
        row.assets = readTable(entry.path()).entries.size();
        row.bytes = entry.file_size();
        if (row.file == platform.filename().string()) row.source = kManifest;
        else if (const auto named = names.find(row.file); named != names.end()) row.source = named->second;
        else row.source = isMd5(row.file) ? kUnknown : row.file;
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), listedBefore);
    return rows;
}

void printPlatform(const fs::path& platform, const SourceNames& names) {
    const std::vector<Row> rows = rowsOf(platform, names);
    std::size_t assets = 0, width = 0;
    std::uint64_t bytes = 0;
    for (const Row& row : rows) {
        assets += row.assets;
        bytes += row.bytes;
        width = std::max(width, row.source.size());
    }
    std::cout << KSFramework::KResourceModule::BundlesDirName << "/" << platform.filename().string() << ": "
              << counted(rows.size(), "bundle file") << ", " << counted(assets, "asset") << ", " << sizeText(bytes)
              << '\n';
    for (const Row& row : rows)
        std::cout << "  " << std::left << std::setw(static_cast<int>(width)) << row.source << "  " << std::setw(10)
                  << counted(row.assets, "asset") << std::right << std::setw(11) << sizeText(row.bytes) << "  "
                  << row.file << '\n';
}

// The source tree given, else the one a game directory keeps beside its
// in-app files (GAME/Product for GAME/app), when there is one.
std::optional<PackSource> sourceTree(const InspectOptions& options, const fs::path& directory) {
    if (options.source) {
        try {
            PackSource tree = PackSource::scan(*options.source);
            std::cout << "source paths from " << *options.source << '\n';
            return tree;
        } catch (const KSFramework::PackError& e) {
            throw std::runtime_error("--source " + *options.source +
                                     " is no source tree to name the bundles by: " + e.what());
        }
    }
    const fs::path beside = fs::weakly_canonical(fs::absolute(directory)).parent_path() / "Product";
    if (!fs::is_directory(beside)) {
        std::cout << "no source tree at " << beside.string()
                  << ": bundles named by the MD5 of their source directory show as ? (give --source SRC)\n";
        return std::nullopt;
    }
    try {
        PackSource tree = PackSource::scan(beside);
        std::cout << "source paths from " << beside.string() << '\n';
        return tree;
    } catch (const KSFramework::PackError& e) {
        std::cout << "the source tree " << beside.string() << " cannot be read (" << e.what()
                  << "): bundles named by the MD5 of their source directory show as ?\n";
        return std::nullopt;
    }
}

int inspectDirectory(const InspectOptions& options) {
    const std::string bundlesName(KSFramework::KResourceModule::BundlesDirName);
    const fs::path directory(options.path);
    const fs::path bundles = directory / bundlesName;
    if (!fs::is_directory(bundles)) {
        // A game directory keeps its in-app files in app/.
        const std::string hint = fs::is_directory(directory / "app" / bundlesName)
                                     ? "; its app/ folder is one"
                                     : " (kshost pack SRC " + options.path + " makes one)";
        throw std::runtime_error(options.path + " is no in-app directory: it has no " + bundlesName + "/ folder" + hint);
    }
    const SourceNames names = namesFrom(sourceTree(options, options.path));
    std::vector<fs::path> platforms;
    for (const fs::directory_entry& entry : fs::directory_iterator(bundles))
        if (entry.is_directory()) platforms.push_back(entry.path());
    std::sort(platforms.begin(), platforms.end());
    for (const fs::path& platform : platforms) printPlatform(platform, names);
    return 0;
}

}  // namespace

int runInspect(const InspectOptions& options) {
    if (fs::is_directory(options.path)) return inspectDirectory(options);
    if (options.source) throw UsageError("--source names the source tree of an in-app directory, not of a bundle file");
    std::cout << engine::bundleListing(readTable(options.path));
    return 0;
}

}  // namespace kshost
