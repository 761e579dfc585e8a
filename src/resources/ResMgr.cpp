// ResMgr — file search strategy, game-file reads, script lookup and the
// document-directory writers.
#include "resources/ResMgr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "base/BuildSettings.h"
#include "base/Log.h"
#include "base/Text.h"
#include "platform/engine/BundleFormat.h"
#include "platform/engine/Engine.h"
#include "resources/KResourceModule.h"
#include "resources/ScriptFiles.h"
#include "util/Util.h"

namespace fs = std::filesystem;

namespace KSFramework {
namespace {

// The editor's script files, indexed by case-folded path.
struct EditorScripts {
    // Kept in the current world and reached through World::current().get in GetLuaFile, so the
    // index belongs to that world and not to the process.
    ScriptFiles files;
};

std::string text(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The range from tab to carriage return also takes in line feed, vertical tab and form feed, so a
// version text that ends in a newline, such as "1.2.3\r\n", still parses.
bool isVersionSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One version component: an optionally signed decimal 32-bit integer with
// white space around it; nothing at all counts as 0.
std::int32_t versionComponent(const std::string& version, std::string_view part) {
    while (!part.empty() && isVersionSpace(part.front())) part.remove_prefix(1);
    while (!part.empty() && isVersionSpace(part.back())) part.remove_suffix(1);
    // Must come before digits.front() below, which is undefined on an empty view. It also makes
    // "1..3" read as 1, 0, 3.
    if (part.empty()) return 0;

    const auto notInteger = [&] {
        return std::invalid_argument("version " + base::quoted(version) + ": component " + base::quoted(part) +
                                     " is not an integer");
    };
    std::string_view digits = part;
    const bool negative = digits.front() == '-';
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    // A sign with nothing after it, as in "1.-.3", is refused and does not count as 0.
    if (digits.empty()) throw notInteger();
    // Summed in 64 bits so that the range test can run after each digit: value never passes
    // 2147483648 before the next multiplication, so even a very long digit string cannot overflow.
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') throw notInteger();
        value = value * 10 + (c - '0');
        // The limit is one above INT32_MAX because the sign is applied later: "-2147483648" has to
        // get through here.
        if (value > std::int64_t{INT32_MAX} + 1) throw notInteger();
    }
    if (negative) value = -value;
    // Catches the one value the loop lets through too generously, an unsigned or "+" 2147483648.
    if (value > INT32_MAX) throw notInteger();
    return static_cast<std::int32_t>(value);
}

std::array<std::int32_t, 3> versionComponents(const std::string& version) {
    std::array<std::int32_t, 3> components{};
    std::size_t start = 0;
    for (std::int32_t& component : components) {
        // Past the last component start becomes size + 1, while a trailing dot leaves it equal to
        // size. So "1.2" (size 3, start 4) throws, but "1.2." (size 4, start 4) gives an empty
        // third component and reads as 1.2.0.
        if (start > version.size())
            throw std::invalid_argument("version " + base::quoted(version) + " has fewer than three components");
        std::size_t end = version.find('.', start);
        if (end == std::string::npos) end = version.size();
        component = versionComponent(version, std::string_view(version).substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// Whether the manifest and the script bundle in the document directory, where
// there are copies, open as bundles; the first that does not is logged.
bool downloadedBootFilesOpen() {
    const std::string bundles = KResourceModule::BundlesPathRelative();
    for (const std::string& relPath : {bundles + KResourceModule::BuildPlatformName(), bundles + Util::MD5Path("lgame")}) {
        const std::string file = KResourceModule::DocumentPath() + relPath;
        std::error_code unknown;
        // The error_code overload returns false instead of throwing, so a path that cannot be
        // queried is passed over like a missing one.
        if (!fs::is_regular_file(file, unknown)) continue;  // the in-app copy serves
        try {
            // The parsed bundle is discarded; only whether this throws matters. A failed read
            // lands in the same handler, so an unreadable file counts as broken too.
            engine::parseBundle(Util::Strip(KResourceModule::ReadAllBytes(file)));
        } catch (const std::exception& broken) {
            Log::Error("The downloaded {0} in the document directory cannot be loaded ({1}); booting from the in-app "
                       "files",
                       relPath, broken.what());
            return false;
        }
    }
    return true;
}

// DocumentPath + relPath, for a relative path that stays inside the
// document directory; anything else is refused before any file is touched.
std::string documentFile(std::string_view operation, const std::string& relPath) {
    const std::string op(operation);
    if (KResourceModule::GetAppDataPath().empty())
        throw std::logic_error(op + ": the document directory is not set");
    const auto refuse = [&](std::string_view why) {
        return std::invalid_argument(op + ": \"" + relPath + "\" " + std::string(why));
    };
    if (relPath.empty()) throw refuse("is empty; a file path inside the document directory is needed");
    // System calls end a path at the first NUL, so the file opened would differ from the path
    // checked here.
    if (relPath.find('\0') != std::string::npos) throw refuse("holds a NUL character");
    const fs::path relative(relPath);
    // has_root_path is wider than is_absolute: on Windows it also catches "C:name" and "\name".
    if (relative.has_root_path()) throw refuse("is absolute; only paths inside the document directory are written");
    // Compared by whole component: "a..b" is accepted, while "a/../b" is refused although it would
    // stay inside.
    for (const fs::path& part : relative)
        if (part == "..") throw refuse("climbs out of the document directory with \"..\"");
    // Where the write really lands, links followed: a link planted in the
    // document directory must not carry it elsewhere.
    const fs::path root = fs::weakly_canonical(KResourceModule::GetAppDataPath());
    // weakly_canonical resolves the part of the path that exists and keeps the rest, so a file not
    // yet written can be checked.
    const fs::path real = fs::weakly_canonical(root / relative);
    // The path is inside when every component of root is matched at its start. Comparing
    // components, not characters, keeps "/data/doc2/x" from passing for root "/data/doc".
    if (std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end())
        throw refuse("leads out of the document directory through a symbolic link");
    return KResourceModule::DocumentPath() + relPath;
}

}  // namespace

// ---- File search strategy --------------------------------------------------

void ResMgr::SetFileSearchStrategy() {
    const State& files = state();
    // A reference into KResourceModule's state: each assignment below takes effect at once for
    // later file lookups.
    bool& useDocFiles = KResourceModule::state().UseDocFiles;
    std::optional<std::string> fullPath;
    // The last argument brings in the document directory whatever UseDocFiles says now, since that
    // flag is still to be decided.
    if (KResourceModule::GetResourceFullPath(files.VersionFileName, false, fullPath, true) ==
        GetResourceFullPathType::InApp) {
        Log::Info("只有内部文件, UseDocFiles: false");
        useDocFiles = false;
        return;
    }
    // Falls back to the in-app stage when none was downloaded, and the stages then compare equal.
    // In direct mode both reads of each file use the in-app copy, so the version cannot be bigger
    // and the flag ends up false.
    const base::Bytes stage = LoadFileBytes(files.StageFileName, true);
    const base::Bytes inAppStage = LoadInAppFileBytes(files.StageFileName);
    const base::Bytes version = LoadFileBytes(files.VersionFileName, true);
    const base::Bytes inAppVersion = LoadInAppFileBytes(files.VersionFileName);

    // Versions are parsed only when the stages match, so a malformed version under a different
    // stage does not throw. Equal versions choose the in-app files.
    if (stage == inAppStage && IsBiggerThan(text(version), text(inAppVersion))) {
        if (!downloadedBootFilesOpen()) {
            useDocFiles = false;
            return;
        }
        Log::Info("外部版本大, UseDocFiles: true");
        useDocFiles = true;
    } else {
        Log::Info("外部版本小, UseDocFiles: false");
        useDocFiles = false;
    }
}

bool ResMgr::IsBiggerThan(const std::string& self, const std::string& other) {
    // Both versions are parsed in full before comparing, so a bad third component throws even when
    // the first already decides. Components compare as numbers: 1.10.0 is bigger than 1.9.5.
    const auto mine = versionComponents(self);
    const auto theirs = versionComponents(other);
    for (std::size_t i = 0; i < 2; ++i) {
        if (mine[i] != theirs[i]) return mine[i] > theirs[i];
    }
    return mine[2] > theirs[2];
}

// ---- Game files -------------------------------------------------------------

base::Bytes ResMgr::LoadFileBytes(const std::string& relPath, bool containDocFiles) {
    if (IsReadDirect()) return KResourceModule::LoadSyncFromStreamingAssets(relPath);

    std::optional<std::string> fullPath;
    const GetResourceFullPathType found = KResourceModule::GetResourceFullPath(relPath, false, fullPath, containDocFiles);
    // The in-app copy is read by its relative path; fullPath plays no part in it.
    if (found == GetResourceFullPathType::InApp) return KResourceModule::LoadSyncFromStreamingAssets(relPath);

    Log::Debug("fullPath: {0}", fullPath.value_or(""));
    if (found == GetResourceFullPathType::Invalid) {
        // Named with every place it was looked for, the document directory
        // only when it is read.
        std::string places = KResourceModule::ProductPath() + relPath;
        if (KResourceModule::state().UseDocFiles || containDocFiles)
            places = KResourceModule::DocumentPath() + relPath + " and " + places;
        Log::Error("ReadAllBytes file not found: {0} (looked for {1})", relPath, places);
        throw fs::filesystem_error("LoadFileBytes: game file in neither the document nor the in-app directory",
                                   relPath, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // Relies on GetResourceFullPath having filled fullPath for any result other than InApp and
    // Invalid.
    return KResourceModule::ReadAllBytes(*fullPath);
}

base::Bytes ResMgr::LoadInAppFileBytes(const std::string& relPath) {
    return KResourceModule::LoadSyncFromStreamingAssets(relPath);
}

std::optional<base::Bytes> ResMgr::GetLuaFile(const std::string& relPath) {
    if (IsReadDirect()) {
        // The editor runs on file systems that ignore case; so does its lookup.
        const auto path = base::World::current().get<EditorScripts>().files.find("Product/Lua", relPath);
        if (!path) return std::nullopt;
        return KResourceModule::ReadAllBytes(path->string());
    }
    // Tests whether a script was found, not its length, so an empty script is returned without the
    // error below.
    if (auto script = LoadLGameScript(relPath)) return script;
    // The binding layer asks for its utility module whether the game ships it or not.
    if (relPath != BuildSettings::Get("LuaUtilityModulePath")) Log::Error("Lua not found: {0}", relPath);
    return base::Bytes{};
}

bool ResMgr::IsReadDirect() {
    // Evaluated on every call, so a change of the simulation setting applies from the next read.
    return engine::isEditor(engine::Engine::current().settings().platform) && !KResourceModule::GetIsSimulateHotUpdate();
}

// ---- Document directory -----------------------------------------------------

void ResMgr::CopyFile(const std::string& relPath) {
    // Resolved first, so a refused path ends the call before the in-app file is read.
    const std::string destination = documentFile("CopyFile", relPath);
    // Read in full before writing starts, so a read that throws leaves an existing document copy
    // as it was.
    const base::Bytes bytes = LoadInAppFileBytes(relPath);
    Log::Debug("copyFile: {0} -> {1}", relPath, destination);
    Util::WriteFile(destination, bytes, false);
}

void ResMgr::WriteDocFile(const std::string& relPath, const base::Bytes& content) {
    Util::WriteFile(documentFile("WriteDocFile", relPath), content, false);
}

std::string ResMgr::LoadAndUnzipFile(const std::string& relpath) { return Util::Unzip(LoadFileBytes(relpath, false)); }

std::string ResMgr::LoadAndUnzipInAppFile(const std::string& relpath) {
    // Bypasses the search strategy: the in-app copy is used even while UseDocFiles is true.
    return Util::Unzip(LoadInAppFileBytes(relpath));
}

}  // namespace KSFramework
