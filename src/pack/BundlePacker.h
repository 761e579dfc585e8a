// BundlePacker — `kshost pack`: builds a game's in-app directory from a
// source tree (layout in docs/pack.md).  The scripts under Lua/ become the
// script bundle, each asset directory (or atlas directory) the bundle that
// ResMgr's naming rules give it, the declared dependencies the manifest
// bundle, and "version.txt", "stage" and "config.json" are copied; last
// comes "files.txt" (FileList), so that OUT is also a hot-update release.
//
// Everything is checked before it is packed (PackSource for the tree's
// shape, each file as its bundle is built); the first problem ends the pack
// with a PackError naming the file.  The output is built in a staging
// directory beside OUT and put in OUT's place only once complete, so a
// failed pack leaves OUT as it was.  OUT may be missing, empty, or an
// earlier pack's output; anything else there is refused, never replaced.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "resources/KResourceModule.h"

namespace KSFramework {

class BundlePacker {
public:
    // The platforms a game is packed for: the name of its bundles' folder
    // ("Bundles/Android/") and of its manifest bundle.
    static constexpr std::array<std::string_view, 4> Platforms = {
        KResourceModule::PlatformName_Android, KResourceModule::PlatformName_iOS, KResourceModule::PlatformName_Mac,
        KResourceModule::PlatformName_Windows};

    struct Options {
        std::string platform = std::string(KResourceModule::PlatformName_Android);
        bool escape = false;  // every bundle file through Util::Escape
    };

    // Reported before each step runs.
    struct Step {
        std::size_t number;  // from 1
        std::size_t count;
        std::string what;
    };
    using Progress = std::function<void(const Step&)>;

    struct Summary {
        std::size_t scripts = 0;
        std::size_t bundles = 0;  // the script bundle and the asset bundles; not the manifest
        std::size_t assets = 0;   // in those bundles
        std::uint64_t bytes = 0;  // of every bundle file written, the manifest's included
    };

    // Throws PackError for a bad source tree, a platform not in Platforms
    // or an OUT that may not be replaced; std::filesystem::filesystem_error
    // when the output cannot be written.
    static Summary pack(const std::filesystem::path& source, const std::filesystem::path& out, const Options& options,
                        const Progress& progress = {});
};

}  // namespace KSFramework
