// KResourceModule — roots per platform, resolution, in-app and whole-file reads.
#include "resources/KResourceModule.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/BuildSettings.h"
#include "base/Debuger.h"
#include "base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/java/Class.h"
#include "platform/java/JavaError.h"

namespace fs = std::filesystem;

namespace KSFramework {
namespace {

// Computes the document and in-app roots once from the engine's settings, then resolves relative
// paths against them and reads whole files. Resolution looks for a document copy and an in-app
// copy, and the document copy wins. On Android the in-app side is asked through a Java helper
// class, created on first use; elsewhere it is the plain file system. Accessors of the computed
// roots go through current() and need Instance() first, while the in-app reads build their path
// from the settings each time.
const engine::Settings& settings() { return engine::Engine::current().settings(); }

// What the client world's module keeps besides its public switches: the
// module itself, the editor's build target once read and the Java helper.
struct Module {
    std::unique_ptr<KResourceModule> instance;
    std::optional<std::string> editorBuildPlatformName;
    std::optional<java::Class> assetHelper;
};

Module& module() { return base::World::current().get<Module>(); }

bool isWindows(engine::Platform platform) {
    return platform == engine::Platform::WindowsEditor || platform == engine::Platform::WindowsPlayer;
}

// Works on its own copy, so the caller's string keeps its backslashes.
std::string forwardSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// A regular file exists there; a blank path, or one no file system can hold
// (an embedded NUL), is simply absent.
bool isPlainFile(const std::string& path) {
    // all_of is true for an empty range, so "" counts as blank too. The unsigned char parameter
    // matters: isspace is undefined for negative values, which UTF-8 bytes can be where char is
    // signed.
    const bool blank = std::all_of(path.begin(), path.end(), [](unsigned char c) { return std::isspace(c); });
    if (blank || path.find('\0') != std::string::npos) return false;
    // With an error code, is_regular_file answers false on a failure such as a denied directory
    // instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The in-app directory joined with a relative path, as every non-Android
// in-app read spells it.
std::string inAppFile(const std::string& path) { return forwardSlashes(settings().inAppDataDirectory + "/" + path); }

// Percent-encodes what may not stand in a URI: every byte but the unreserved
// and reserved characters (so "/", ":" and "#" stay, a space becomes "%20").
std::string escapeUri(const std::string& text) {
    // "%" is not in this set, so text must come in unescaped: "a%20b" would turn into "a%2520b".
    static constexpr std::string_view kept = "-._~:/?#[]@!$&'()*+,;=";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // The 0x80 bound stops isalnum from accepting high bytes under some locales. Non-ASCII
        // text is thus encoded byte by byte.
        if ((c < 0x80 && std::isalnum(c)) || kept.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then the low four: byte 0xC3 gives hex[12] and hex[3], so
            // "%C3".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

// The name becomes a directory in bundlesPathRelative_, so changing one moves where bundles are
// looked for. Both Windows targets share a directory.
std::string editorBuildTargetName(engine::BuildTarget target) {
    switch (target) {
        case engine::BuildTarget::MacStandalone: return std::string(KResourceModule::PlatformName_Mac);
        case engine::BuildTarget::Android: return std::string(KResourceModule::PlatformName_Android);
        case engine::BuildTarget::IOS: return std::string(KResourceModule::PlatformName_iOS);
        case engine::BuildTarget::WindowsStandalone:
        case engine::BuildTarget::WindowsStandalone64: return std::string(KResourceModule::PlatformName_Windows);
        case engine::BuildTarget::Other: break;
    }
    Debuger::Assert(false, "Unsupported editor build target for bundles, using {0}", KResourceModule::PlatformName_Windows);
    return std::string(KResourceModule::PlatformName_Windows);
}

// Only builds the exception; the caller throws it. The error code lets a handler tell a missing
// file from other read failures.
std::filesystem::filesystem_error fileNotFound(const std::string& what, const std::string& path) {
    return fs::filesystem_error(what, path, std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace

// ---- The world's module -----------------------------------------------------

KResourceModule::KResourceModule() { InitResourcePath(); }

KResourceModule& KResourceModule::Instance(bool isSimulateGameUpdate) {
    std::unique_ptr<KResourceModule>& instance = module().instance;
    if (!instance) {
        state().simulateGameUpdate = isSimulateGameUpdate;
        instance.reset(new KResourceModule());
    }
    return *instance;
}

const KResourceModule& KResourceModule::current() {
    const std::unique_ptr<KResourceModule>& instance = module().instance;
    if (!instance)
        throw std::logic_error("KResourceModule: the resource paths are not set up yet; call KResourceModule::Instance first");
    return *instance;
}

// Runs inside the constructor, while _Instance is still empty, so it may call only helpers that
// read the settings. An accessor that goes through current() would throw here.
void KResourceModule::InitResourcePath() {
    const engine::Settings& s = settings();
    const std::string protocol = GetFileProtocol();
    bundlesPathRelative_ = std::string(BundlesDirName) + "/" + GetBuildPlatformName() + "/";
    documentPathWithProtocol_ = protocol + DocumentPath();

    switch (s.platform) {
        case engine::Platform::MacEditor:
        case engine::Platform::MacPlayer:
        case engine::Platform::WindowsPlayer:
        case engine::Platform::WindowsEditor:
            productPath_ = forwardSlashes(s.inAppDataDirectory) + "/";
            productPathWithProtocol_ = protocol + productPath_;
            applicationPath_ = protocol + s.applicationDataDirectory;
            break;
        case engine::Platform::IPhonePlayer:
            productPath_ = s.inAppDataDirectory + "/";
            applicationPath_ = escapeUri(protocol + s.inAppDataDirectory);
            productPathWithProtocol_ = applicationPath_ + "/";
            break;
        case engine::Platform::Android:
            productPath_ = s.applicationDataDirectory + "!/assets/";
            applicationPath_ = "jar:" + protocol + s.applicationDataDirectory + "!/assets";
            productPathWithProtocol_ = applicationPath_ + "/";
            break;
        // The three in-app paths stay empty on this branch, while the bundle and document paths
        // were already set above.
        case engine::Platform::Other:
            Debuger::Assert(false, "Unsupported platform for resource paths: {0}", engine::platformName(s.platform));
            break;
    }

    if (s.developmentBuild || engine::isEditor(s.platform)) {
        Log::Info("ResourceManager ApplicationPath: {0}", applicationPath_);
        Log::Info("ResourceManager ProductPathWithProtocol: {0}", productPathWithProtocol_);
        Log::Info("ResourceManager ProductPathWithoutProtocol: {0}", productPath_);
        Log::Info("ResourceManager DocumentResourcesPath: {0}", documentPathWithProtocol_);
        Log::Info(std::string(80, '='));
    }
}

// ---- Roots ------------------------------------------------------------------

std::string KResourceModule::GetBuildPlatformName() {
    const engine::Settings& s = settings();
    if (engine::isEditor(s.platform)) {
        std::optional<std::string>& name = module().editorBuildPlatformName;
        if (!name) name = editorBuildTargetName(s.editorBuildTarget);
        return *name;
    }
    switch (s.platform) {
        case engine::Platform::Android: return std::string(PlatformName_Android);
        case engine::Platform::IPhonePlayer: return std::string(PlatformName_iOS);
        case engine::Platform::MacPlayer: return std::string(PlatformName_Mac);
        case engine::Platform::WindowsPlayer: return std::string(PlatformName_Windows);
        default: break;
    }
    Debuger::Assert(false, "Unsupported platform for bundles: {0}, using {1}", engine::platformName(s.platform),
                    PlatformName_Windows);
    return std::string(PlatformName_Windows);
}

std::string KResourceModule::GetFileProtocol() { return isWindows(settings().platform) ? "file:///" : "file://"; }

const std::string& KResourceModule::BundlesPathRelative() { return current().bundlesPathRelative_; }

std::string KResourceModule::DocumentPath() { return settings().persistentDataDirectory + "/"; }

const std::string& KResourceModule::DocumentPathWithProtocol() { return current().documentPathWithProtocol_; }

const std::string& KResourceModule::ProductPath() { return current().productPath_; }

const std::string& KResourceModule::ProductPathWithProtocol() { return current().productPathWithProtocol_; }

const std::string& KResourceModule::ApplicationPath() { return current().applicationPath_; }

std::string KResourceModule::GetAppDataPath() { return settings().persistentDataDirectory; }

// ---- Resolution -------------------------------------------------------------

GetResourceFullPathType KResourceModule::GetResourceFullPath(const std::string& url, bool withFileProtocol,
                                                             std::optional<std::string>& fullPath,
                                                             bool containDocFiles) {
    if (url.empty()) Log::Error("尝试获取一个空的资源路径！");
    const engine::Platform platform = settings().platform;
    const bool editor = engine::isEditor(platform);
    const bool android = platform == engine::Platform::Android;

    std::string docCandidate;
    bool docFound = false;
    if (state().UseDocFiles || containDocFiles) {
        docCandidate = (withFileProtocol ? DocumentPathWithProtocol() : DocumentPath()) + url;
        docFound = isPlainFile(DocumentPath() + url);
    }

    // Probed even when the document copy was found, so that the editor's
    // case check sees every in-app file the game names.
    const std::string inAppCandidate = (withFileProtocol || android ? ProductPathWithProtocol() : ProductPath()) + url;
    bool inAppFound = false;
    if (android) {
        inAppFound = assetHelper().callStatic<bool>("isAssetExists", url);
    } else {
        const std::string inAppPath = ProductPath() + url;
        inAppFound = isPlainFile(inAppPath);
        if (inAppFound && editor) FileExistsWithDifferentCase(url, inAppPath);
    }

    if (docFound) {
        if (editor) Log::Warning("[Use PersistentDataPath] {0}", docCandidate);
        fullPath = std::move(docCandidate);
        return GetResourceFullPathType::InDocument;
    }
    if (inAppFound) {
        fullPath = inAppCandidate;
        return GetResourceFullPathType::InApp;
    }
    Log::Warning("[Not Found] StreamingAssetsPath Url Resource: {0}", url);
    fullPath.reset();
    return GetResourceFullPathType::Invalid;
}

// The document directory still counts while UseDocFiles holds. An in-app hit on Android comes back
// in the "jar:" form, which ReadAllBytes cannot open; LoadSyncFromStreamingAssets takes the
// relative path instead.
std::string KResourceModule::GetResourceFullPath(const std::string& filename) {
    std::optional<std::string> fullPath;
    GetResourceFullPath(filename, false, fullPath, false);
    return fullPath.value_or("");
}

// Lists the directory because a case-insensitive file system accepts either spelling when asked
// directly. With "Icon.png" on disk and "icon.png" asked for, the probe succeeds but no entry
// matches exactly, so the errors are logged. Only the last path component is compared.
void KResourceModule::FileExistsWithDifferentCase(const std::string& url, const std::string& filePath) {
    const fs::path file(filePath);
    const std::string directory = file.parent_path().string();
    const std::string fileTitle = file.filename().string();

    std::vector<std::string> files;
    std::error_code ec;
    // The error-code forms end the loop instead of throwing, so a directory that cannot be listed
    // leaves the list empty and is logged below.
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == fileTitle) files.push_back(directory + "/" + fileTitle);
    }
    if (files.empty()) {
        Log::Error("FileExistsWithDifferentCase files is null, filePath {0}, directory: {1}, fileTitle: {2}", filePath,
                   directory, fileTitle);
    } else if (forwardSlashes(files.front()) == forwardSlashes(filePath)) {
        return;
    }
    Log::Error("[大小写敏感]发现一个资源 {0}，大小写出现问题，在Windows可以读取，手机不行，请改表修改！", url);
}

// ---- Reads ------------------------------------------------------------------

java::Class& KResourceModule::assetHelper() {
    std::optional<java::Class>& helper = module().assetHelper;
    if (!helper) {
        const std::string& className = BuildSettings::Get("AndroidAssetHelperClass");
        try {
            helper.emplace(className);
        } catch (const java::JavaError& e) {
            if (e.kind() != java::JavaError::Kind::NoClass) throw;
            throw std::runtime_error("Java class " + className +
                                     " not found: the Android plug-in library is missing from the application");
        }
    }
    return *helper;
}

// Asks about the in-app copy only, so a document copy makes no difference. It does not use the
// computed roots and works before Instance().
bool KResourceModule::IsStreamingAssetsExists(const std::string& path) {
    if (settings().platform == engine::Platform::Android) return assetHelper().callStatic<bool>("isAssetExists", path);
    return isPlainFile(inAppFile(path));
}

base::Bytes KResourceModule::LoadSyncFromStreamingAssets(const std::string& path) {
    // Checking first gives a missing file the same error on Android and elsewhere, before either
    // read is tried.
    if (!IsStreamingAssetsExists(path)) throw std::runtime_error("Not exist StreamingAssets path: " + path);
    if (settings().platform == engine::Platform::Android)
        return assetHelper().callStatic<base::Bytes>("getAssetBytes", path);
    return ReadAllBytes(inAppFile(path));
}

base::Bytes KResourceModule::ReadAllBytes(const std::string& resPath) {
    if (!isPlainFile(resPath)) {
        Log::Error("ReadAllBytes file not found: {0}", resPath);
        throw fileNotFound("ReadAllBytes", resPath);
    }
    // Binary mode keeps the bytes as stored; text mode on Windows would translate line ends and
    // make the count differ from the size.
    std::ifstream in(resPath, std::ios::binary);
    if (!in) throw fs::filesystem_error("ReadAllBytes: cannot open file", resPath, std::error_code(errno, std::generic_category()));
    const std::uintmax_t size = fs::file_size(resPath);
    base::Bytes bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken yields fewer bytes and throws, so no partly
    // filled buffer is returned. An empty file compares 0 with 0 and gives empty bytes.
    if (static_cast<std::uintmax_t>(in.gcount()) != size)
        throw fs::filesystem_error("ReadAllBytes: the file changed while it was read", resPath,
                                   std::make_error_code(std::errc::io_error));
    return bytes;
}

}  // namespace KSFramework
