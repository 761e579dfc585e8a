// ResMgr — the host's game-file manager: which copy of the game files is
// used (the file search strategy), whole-file reads by relative path, the
// script lookup of the Lua loader and the document-directory writers.
//
// Everything here is static and reached by scripts under the same names;
// public statics are plain members that scripts may replace.  Paths go
// through KResourceModule (document directory first while it takes part,
// then the in-app directory).  Writes stay inside the document directory:
// a relative path that is absolute or climbs out with ".." is refused with
// std::invalid_argument before anything is read or written, and files are
// replaced whole through Util's atomic write.  Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/Bytes.h"

namespace KSFramework {

class ResMgr {
public:
    ResMgr() = delete;

    // ---- File search strategy ----------------------------------------------

    // The stage file: its text names the server stage a build belongs to.
    static inline std::string StageFileName = "stage";
    // The version file: "major.minor.patch".
    static inline std::string VersionFileName = "version.txt";

    // Decides KResourceModule::UseDocFiles: the downloaded files take part
    // only when a downloaded version file exists, both stage texts are
    // equal byte for byte, and the downloaded version is the bigger one.
    // A missing in-app stage or version file, or a malformed version,
    // throws and leaves UseDocFiles as it was.
    static void SetFileSearchStrategy();
    // Whether version `self` is bigger than `other`, comparing the first
    // three "."-separated integer components in turn (later ones are
    // ignored; white space around a component and a sign are allowed, an
    // empty component is 0).  Fewer than three components, or one that is
    // no integer, throws std::invalid_argument.
    static bool IsBiggerThan(const std::string& self, const std::string& other);

    // ---- Game files -----------------------------------------------------------

    // The bytes of a game file by relative path; the document copy when it
    // takes part (UseDocFiles or `containDocFiles`) and exists.  A file in
    // neither directory throws std::filesystem::filesystem_error.  In the
    // editor's direct mode every file comes from the in-app directory.
    static engine::Bytes LoadFileBytes(const std::string& relPath, bool containDocFiles);
    // The bytes of the in-app copy (KResourceModule::LoadSyncFromStreamingAssets).
    static engine::Bytes LoadInAppFileBytes(const std::string& relPath);
    // A Lua script by its lower-case relative path ("ui/login.lua").  Direct
    // mode: "Product/Lua/" + relPath under the working directory (the
    // editor project), or nullopt when there is no such file.  Otherwise the
    // script bundle's copy, or an empty array (with the error
    // "Lua not found: " + relPath, except for the binding layer's own
    // utility module, build setting "LuaUtilityModulePath").
    static std::optional<engine::Bytes> GetLuaFile(const std::string& relPath);
    // True only in the editor with hot-update simulation off: scripts and
    // files are read straight from the sources.
    static bool IsReadDirect();

    // ---- Document directory -------------------------------------------------

    // Copies the in-app copy of a game file to the same relative path in
    // the document directory.
    static void CopyFile(const std::string& relPath);
    // Writes `content` as the document directory's file at `relPath`.
    static void WriteDocFile(const std::string& relPath, const engine::Bytes& content);
    // The text of a gzip-compressed game file (document copy while UseDocFiles).
    static std::string LoadAndUnzipFile(const std::string& relpath);
    // The text of a gzip-compressed in-app file.
    static std::string LoadAndUnzipInAppFile(const std::string& relpath);

    // ---- Bundle cache ---------------------------------------------------------

    // The bytes of the text asset named after `relPath` in the script bundle
    // "lgame" (loaded on first use), or nullopt when the bundle holds no such
    // script.
    static std::optional<engine::Bytes> LoadLGameScript(const std::string& relPath);
};

}  // namespace KSFramework
