// Util — the host's static utility class: small services offered to scripts
// and used by the host itself.
//
// Members are grouped by subject under headings, in the same order in
// Util.cpp.  Every member is static; the class has no instances.  Byte arrays
// are engine::Bytes, text is std::string holding UTF-8.  Failures are thrown:
// std::filesystem::filesystem_error for the file system, std::runtime_error
// for data that is not what it should be, std::invalid_argument for a path
// that cannot serve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Bytes.h"
#include "engine/SceneObject.h"
#include "util/ObjectUtil.h"

namespace KSFramework {

class Util {
public:
    Util() = delete;

    // ---- Compression: gzip of whole buffers -------------------------------
    // Output is one gzip member at level 6 with the plain 10-byte header.

    // gzip of the UTF-8 bytes of `str`.
    static engine::Bytes Zip(const std::string& str);
    // gzip of `bytes`.
    static engine::Bytes Zip(const engine::Bytes& bytes);
    // gunzip; the inflated bytes returned as text, unchanged.
    static std::string Unzip(const engine::Bytes& bytes);
    // gunzip.  Concatenated members inflate one after another, as gzip does.
    // Data that is empty, not gzip, truncated or failing its checksum throws
    // std::runtime_error.
    static engine::Bytes UnzipBytes(const engine::Bytes& data);
    // gunzip that never holds more than `maxSize` inflated bytes: data that
    // would inflate past it throws std::length_error.  For data from peers,
    // whose size trailer is only ever taken as a hint.
    static engine::Bytes UnzipBytes(const engine::Bytes& data, std::size_t maxSize);

    // ---- Hashing: MD5 as 32 lower-case hexadecimal digits -----------------

    // Source text -> its MD5 text; filled by MD5Path only, never cleared.
    // Main thread only.
    static inline std::unordered_map<std::string, std::string> cachedMD5;

    // MD5 text of the bytes of `source`.
    static std::string md5(const std::string& source);
    // md5(source), computed once per distinct (case-sensitive) text.
    static std::string MD5Path(const std::string& source);
    // MD5 text of a file's content; any failure throws std::runtime_error
    // "md5file() fail, error:" + the cause.
    static std::string md5file(const std::string& file);

    // ---- Files ------------------------------------------------------------
    // Writes replace the target whole: the bytes go to a temporary file in
    // the target's directory, which is then renamed over the target, so a
    // failed write leaves the old file as it was and no temporary behind.

    // Length of a file in bytes.
    static std::int64_t fileSize(const std::string& file);
    // The whole file as UTF-8 text: a UTF-8 byte-order mark is dropped,
    // UTF-16 and UTF-32 files (by their byte-order mark) are converted.
    static std::string GetFileText(const std::string& path);
    // Writes `bytes` (gzip-compressed when `compress`) as the whole file,
    // creating its directory.  A path without a directory part throws
    // std::invalid_argument.
    static void WriteFile(const std::string& path, const engine::Bytes& bytes, bool compress);
    // Writes `content` as UTF-8 without a byte-order mark (gzip-compressed
    // when `compress`), as WriteFile does.
    static void WriteTextFile(const std::string& path, const std::string& content, bool compress);
    // Copies `src` to its end into `dest`, 4096 bytes at a time.
    static void CopyTo(std::istream& src, std::ostream& dest);
    // Creates the directory part of a file path with every missing parent.
    static void EnsureHaveDir(const std::string& path);
    // Copies a directory tree.  A file whose name contains any of `ignores`
    // (case-sensitive) is skipped; directories are always copied.  Existing
    // files are overwritten.  A missing source throws std::runtime_error
    // "Source directory does not exist or could not be found: " + its name.
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              const std::vector<std::string>& ignores);
    // Whether PackZip skips the file: `path` starts with "." or contains
    // ".idea", ".meta" or ".vscode" anywhere, or names a hidden file (one
    // whose name starts with ".").
    static bool IsIgnoreFile(const std::string& path);
    // Deletes the file if it exists.
    static void DeleteFile(const std::string& path);
    // Deletes the directory and everything under it if it exists.
    static void DeleteDir(const std::string& path);
    // Zips every file under `source` (all levels) into `target`, one deflate
    // entry per file named by its path relative to `source`, in name order.
    // A file is skipped when IsIgnoreFile holds for that relative name, so
    // where the tree lies ("./game", "~/x.metadata/game") does not matter.
    // The archive appears only once complete; an empty tree gives an empty
    // archive.
    static void PackZip(const std::string& source, const std::string& target);

    // ---- Byte transforms of the native runtime library --------------------
    // Strip undoes Escape and passes any other data through; every asset
    // bundle file goes through Strip before the bundle is made from it.
    // Empty content, and content the transform leaves as it is, come back
    // unchanged without a copy.  Content longer than the native int length
    // throws std::length_error.

    static engine::Bytes Strip(engine::Bytes content);
    static engine::Bytes Escape(engine::Bytes content);

    // ---- Scene objects: lookups by name, clearing, typed components -------
    // `subnode` is a child's name, or a path "a/b/c" walking down one name
    // per step (SceneObject::find).  A start may be a scene object or its
    // transform (Get also takes a component); a null start answers null and
    // changes nothing.  Destruction happens at the end of the frame, through
    // ObjectUtil::Destroy (a template's part throws std::invalid_argument).

    // The object found under `go`, or null.
    static engine::SceneObject* Child(engine::SceneObject* go, const std::string& subnode);
    static engine::SceneObject* Child(engine::Transform* go, const std::string& subnode);
    // The object found under `go`'s parent (a sibling, or `go` itself by its
    // own name); null when nothing matches or `go` is a root.
    static engine::SceneObject* Peer(engine::SceneObject* go, const std::string& subnode);
    static engine::SceneObject* Peer(engine::Transform* go, const std::string& subnode);
    // Destroys every child's object, from the last child down to the first.
    static void ClearChild(engine::Transform* go);

    // The first T on the object found under the start, or null.
    template <class T>
    static T* Get(engine::SceneObject* go, const std::string& subnode) {
        engine::SceneObject* found = Child(go, subnode);
        return found ? found->getComponent<T>() : nullptr;
    }
    template <class T>
    static T* Get(engine::Transform* go, const std::string& subnode) {
        return Get<T>(go ? &go->sceneObject() : nullptr, subnode);
    }
    template <class T>
    static T* Get(engine::Component* go, const std::string& subnode) {
        return Get<T>(go ? go->sceneObject() : nullptr, subnode);
    }
    // Destroys every T already on the object and adds a new T, which it
    // returns: once the frame ends the new one is the only T there.
    template <class T>
    static T* Add(engine::SceneObject* go) {
        if (!go) return nullptr;
        for (T* old : go->getComponents<T>()) ObjectUtil::Destroy(old);
        return go->addComponent<T>();
    }
    template <class T>
    static T* Add(engine::Transform* go) {
        return Add<T>(go ? &go->sceneObject() : nullptr);
    }
};

}  // namespace KSFramework
