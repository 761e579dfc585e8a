// KResourceModule — the path layer under every game-file read: the two roots
// (the per-user document directory and the in-app directory packed into the
// application), resolution of a relative path against them, and whole-file
// reads from either.
//
// The module is one per client world, made once at boot by Instance(); its
// constructor computes the roots from the engine's platform and directories,
// and they never change afterwards (DocumentPath alone is re-read from the
// engine on every use).
// Resolution consults the document directory first, and only while
// UseDocFiles holds or the caller asks for it (ResMgr decides UseDocFiles at
// start and after each hot update).  On Android the in-app directory lies
// inside the application package: existence checks and reads go through the
// static Java methods "isAssetExists" / "getAssetBytes" of the helper class
// named by the build setting "AndroidAssetHelperClass".
//
// Members that need the roots throw std::logic_error before Instance() has
// run.  Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "base/World.h"

namespace java {
class Class;
}

namespace lua {
class Env;
}

namespace KSFramework {

// Where a relative path was found.
enum class GetResourceFullPathType : std::int32_t {
    Invalid = 0,
    InApp = 1,
    InDocument = 2,
};

class KResourceModule {
public:
    static constexpr std::string_view PlatformName_Mac = "MacOS";
    static constexpr std::string_view PlatformName_iOS = "iOS";
    static constexpr std::string_view PlatformName_Android = "Android";
    static constexpr std::string_view PlatformName_Windows = "Windows";
    static constexpr std::string_view BundlesDirName = "Bundles";
    // Editor-side paths, relative to the editor project.
    static constexpr std::string_view ProductRelPath = "Product";
    static constexpr std::string_view BundlesBuildRelPath = "Product/Bundles";

    // The module's switches in the client world, scripts' static fields of
    // the class.
    struct State {
        // Whether resolution consults the document directory; written only
        // by ResMgr::SetFileSearchStrategy.
        bool UseDocFiles = true;
        // The editor's simulate-hot-update switch, taken from the first
        // Instance() call.
        bool simulateGameUpdate = false;
    };
    static State& state() { return base::World::current().get<State>(); }

    KResourceModule(const KResourceModule&) = delete;
    KResourceModule& operator=(const KResourceModule&) = delete;

    // ---- The world's module -------------------------------------------------

    // The module of the client world; the first call stores the switch and
    // computes the roots, later calls ignore the argument.  Needs a current
    // engine.
    static KResourceModule& Instance(bool isSimulateGameUpdate);
    static bool GetIsSimulateHotUpdate() { return state().simulateGameUpdate; }

    // ---- Roots ----------------------------------------------------------------

    // "Android", "iOS", "MacOS" or "Windows": the running player's platform,
    // or in the editor its active build target (read once).  Anything else
    // logs an assertion failure and gives "Windows".
    static std::string GetBuildPlatformName();
    static std::string BuildPlatformName() { return GetBuildPlatformName(); }
    // "file:///" on Windows (editor and player), "file://" elsewhere.
    static std::string GetFileProtocol();
    // "Bundles/" + BuildPlatformName + "/", relative to either root.
    static const std::string& BundlesPathRelative();
    // The engine's per-user data directory + "/", read on every call.
    static std::string DocumentPath();
    // GetFileProtocol() + DocumentPath, as it was when the roots were computed.
    static const std::string& DocumentPathWithProtocol();
    // The in-app directory as a path and as a URL, both ending in "/"; on
    // Android both have the "!/assets/" form inside the package.
    static const std::string& ProductPath();
    static const std::string& ProductPathWithProtocol();
    // The in-app URL without the trailing "/"; only logged.
    static const std::string& ApplicationPath();
    // The per-user data directory without a trailing "/".
    static std::string GetAppDataPath();

    // ---- Resolution -----------------------------------------------------------

    // Finds `url` (relative to both roots) in the document directory, when
    // UseDocFiles or `containDocFiles`, else in the in-app directory.
    // `fullPath` gets the found candidate, in the URL form when
    // `withFileProtocol` (in-app candidates on Android always are), or
    // nullopt with Invalid.
    static GetResourceFullPathType GetResourceFullPath(const std::string& url, bool withFileProtocol,
                                                       std::optional<std::string>& fullPath, bool containDocFiles);
    // The plain full path of `filename`, or "" when it is in neither directory.
    static std::string GetResourceFullPath(const std::string& filename);

    // ---- Reads ----------------------------------------------------------------

    // Whether the in-app copy of `path` exists.
    static bool IsStreamingAssetsExists(const std::string& path);
    // The bytes of the in-app copy; throws std::runtime_error
    // "Not exist StreamingAssets path: " + path when there is none.
    static base::Bytes LoadSyncFromStreamingAssets(const std::string& path);
    // The bytes of the file at a full path, read in one go; a missing file
    // logs an error and throws std::filesystem::filesystem_error.
    static base::Bytes ReadAllBytes(const std::string& resPath);

    // Publishes KSFramework.KResourceModule and KSFramework.GetResourceFullPathType.
    // The out form of GetResourceFullPath gives scripts two values: the
    // type and the full path (nil when Invalid).
    static void RegisterGlue(lua::Env& env);

private:
    KResourceModule();

    static const KResourceModule& current();
    // The Java asset helper of the client world, looked up on first use.
    static java::Class& assetHelper();
    // Diagnostic for the editor: logs when the file's name on disk differs
    // in letter case from the name asked for.
    static void FileExistsWithDifferentCase(const std::string& url, const std::string& filePath);

    void InitResourcePath();

    std::string bundlesPathRelative_;
    std::string documentPathWithProtocol_;
    std::string productPath_;
    std::string productPathWithProtocol_;
    std::string applicationPath_;
};

}  // namespace KSFramework
