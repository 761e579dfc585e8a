// Util — the host's static utility class: small services offered to scripts
// and used by the host itself.
//
// Members are grouped by subject under headings, in the same order in
// Util_*.cpp.  Every member is static; the class has no instances.  What it
// keeps is the client world's: State for the world's life, ScriptState for
// the running script generation (it holds script functions).  Byte arrays
// are base::Bytes, text is std::string holding UTF-8.  Failures are thrown:
// std::filesystem::filesystem_error for the file system, std::runtime_error
// for data that is not what it should be, std::invalid_argument for a path
// that cannot serve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Bytes.h"
#include "base/World.h"
#include "platform/engine/Rect.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/lua/MemorySnapshot.h"
#include "platform/lua/Value.h"
#include "util/ByteStream.h"
#include "util/ObjectUtil.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Material;
class Sprite;
class Texture2D;
}  // namespace engine

namespace lua {
class Env;
}

namespace ui {
class Object;
}  // namespace ui

namespace KSFramework {

class Util {
public:
    // A click: the UI object and the display object that was the target.
    using ClickEvent = std::function<void(ui::Object* sender, ui::Object* target)>;

    // Util's state in the client world.
    struct State {
        // Source text -> its MD5 text; filled by MD5Path only, never cleared.
        std::unordered_map<std::string, std::string> cachedMD5;
        // The script host's Lua environment, which the leak checks, MonoGc,
        // CallScriptMethod and the network manager work on; the script host
        // sets it.  Unset, or answering null, means there is no environment.
        std::function<lua::Env*()> ScriptEnvironment;
        // Snapshots of the leak checker; empty until taken.
        std::optional<lua::MemorySnapshot> lastData;
        std::optional<lua::MemorySnapshot> CurrentData;
        // Receives the advertising identifier for the script event
        // "SetAdVertisingID"; the script host sets it.  Unset, the answer is
        // dropped.
        std::function<void(const std::string& advertisingId)> AdIdReceived;
    };
    // What the running scripts left with Util; a restart of the scripts ends it.
    struct ScriptState {
        static constexpr bool perGeneration = true;
        // Stored for the scripts; the host never calls it.
        ClickEvent Click;
    };
    static State& state() { return base::World::current().get<State>(); }
    static ScriptState& scriptState() { return base::World::current().get<ScriptState>(); }

    Util() = delete;

    // Publishes the class as KSFramework.Util.
    static void RegisterGlue(lua::Env& env);

    // ---- Compression: gzip of whole buffers -------------------------------
    // Output is one gzip member at level 6 with the plain 10-byte header.

    // gzip of the UTF-8 bytes of `str`.
    static base::Bytes Zip(const std::string& str);
    // gzip of `bytes`.
    static base::Bytes Zip(const base::Bytes& bytes);
    // gunzip, the inflated bytes decoded as UTF-8 (ill-formed parts become
    // U+FFFD).
    static std::string Unzip(const base::Bytes& bytes);
    // gunzip.  Concatenated members inflate one after another, as gzip does.
    // Data that is empty, not gzip, truncated or failing its checksum throws
    // std::runtime_error.
    static base::Bytes UnzipBytes(const base::Bytes& data);
    // gunzip that never holds more than `maxSize` inflated bytes: data that
    // would inflate past it throws std::length_error.  For data from peers,
    // whose size trailer is only ever taken as a hint.
    static base::Bytes UnzipBytes(const base::Bytes& data, std::size_t maxSize);

    // ---- Hashing: MD5 as 32 lower-case hexadecimal digits -----------------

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
    static void WriteFile(const std::string& path, const base::Bytes& bytes, bool compress);
    // Writes `content` as UTF-8 without a byte-order mark (gzip-compressed
    // when `compress`), as WriteFile does.
    static void WriteTextFile(const std::string& path, const std::string& content, bool compress);
    // Copies `src` to its end into `dest`, 4096 bytes at a time.
    static void CopyTo(ByteStream& src, ByteStream& dest);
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

    static base::Bytes Strip(base::Bytes content);
    static base::Bytes Escape(base::Bytes content);

    // ---- Script calls: functions of script modules and Lua tables by name --
    // Defined in Util_script.cpp.  `func` is a key path ("a.b" reaches a
    // function of a nested table); `args` go to it as separate values and
    // its results come back in order.  A Lua error propagates as lua::Error.
    // Main thread only.

    // Calls `func` of the module LuaModule imports for `luaPath` (cached,
    // letter case ignored).  nullopt, with nothing logged, when the module
    // has no such function.  A module that is no table logs the assertion
    // "{0} Script Must Return Lua Table with functions!" and throws
    // std::runtime_error; nothing is called then.
    static std::optional<lua::Results> CallScriptMethod(const std::string& luaPath, const std::string& func,
                                                        const std::vector<lua::Value>& args);
    // The same on `table`; a nil table throws std::invalid_argument.
    static std::optional<lua::Results> CallMethod(const lua::Table& table, const std::string& func,
                                                  const std::vector<lua::Value>& args);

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

    // ---- General services: conversions, clocks, GBK text, player data, ----
    // ---- device facts, diagnostics, engine helpers ------------------------
    // Defined in Util_convert.cpp, Util_clock.cpp, Util_text.cpp,
    // Util_device.cpp, Util_diagnostics.cpp and Util_engine.cpp.  Main
    // thread only.  Conversion errors throw std::invalid_argument (a value
    // that is no number) or std::out_of_range (a number beyond the type).

    // Any value to an integer: nil 0, booleans 1 and 0, integers as they
    // are, floats rounded to the nearest integer with halves to even, text
    // as a decimal integer (white space around it and a sign allowed).
    // Tables, functions and objects throw std::invalid_argument.
    static std::int32_t Int(const lua::Value& o);
    static std::int64_t Long(const lua::Value& o);
    // Any value to a float by the same rules (text may hold a fraction, an
    // exponent and "," digit groups), then rounded to 2 decimal places with
    // halves to even in double precision: 0.125 gives 0.12, and 2.675 gives
    // 2.67 because its float lies just below 2.675.
    static float Float(const lua::Value& o);
    // Uniform from `min` inclusive to `max` exclusive; `min` when they are
    // equal; from `max` exclusive to `min` inclusive when `max` is lower.
    static std::int32_t Random(std::int32_t min, std::int32_t max);
    // Uniform from `min` to `max`, both inclusive.
    static float Random(float min, float max);
    // The text after the last "_", or the whole text without one.
    static std::string Uid(const std::string& uid);
    // Standard Base64 (white space ignored); malformed text throws
    // std::invalid_argument.
    static base::Bytes FromBase64String(const std::string& str);

    // Clocks of the system's UTC time, counted from 1970-01-01 00:00:00 UTC
    // (see UnixTicks for the exact arithmetic).
    // Milliseconds: the 100 ns tick count scaled by 0.0001 in double
    // precision, truncated.
    static std::int64_t GetTime();
    // Whole milliseconds (integer division of the ticks).
    static std::int64_t GetNowMS();
    // Seconds, rounded to the nearest second with halves to even.
    static std::int64_t GetTimestamp();

    // Text measured in GBK bytes: ASCII counts 1, Chinese characters 2, a
    // character GBK lacks (or a byte that is not UTF-8) counts as the "?"
    // put in its place.  Null text is refused by the script glue.
    static std::int32_t GetGBLength(const std::string& utf8String);
    // The first min(GBK length, limit) GBK bytes back in UTF-8.  A cut inside
    // a two-byte character leaves its lead byte, which comes back as U+FFFD.
    // A negative limit throws std::invalid_argument.
    static std::string GetStringByLimit(const std::string& utf8String, std::int32_t limit);

    // Player data in the engine's key-value settings store
    // (Engine::keyValueStore), committed on every set.
    // The string under `key`, or "" when there is none.
    static std::string GetPlayerData(const std::string& key);
    static void SetPlayerData(const std::string& key, const std::string& value);
    // Deletes every key of the store, also those other parts wrote.
    static void CleanPlayerData();

    // Platform and device facts of the current engine's settings.  The four
    // Is* answers are what a build for the target would have fixed: the
    // platform the program runs as, and for an editor also the target it
    // builds for (an editor building for Android answers IsEditor and
    // IsAndroid).
    static bool IsEditor();
    static bool IsAndroid();
    static bool IsWin();
    static bool IsIos();
    // "WINDOWS", the engine's name in capitals + "EDITOR" on the Windows
    // editor, "IPHONE", "ANDROID", "" elsewhere.
    static std::string GetPlayformStr();
    // "IOS", "Android", or the platform's enumerator name elsewhere.
    static std::string GetDeviceOS();
    static std::string GetDevice();
    static std::string GetUdid();
    static std::string GetDeviceId();
    // Megabytes, as decimal text.
    static std::string GetDeviceMemory();
    static std::int32_t GetSystemInfoProcessorFrequency();
    static std::int32_t GetProcessorCount();
    // The persistent data directory.
    static std::string GetPlatformUrl();
    // The system locale's language as one of the names of SystemLocale.
    static std::string GetLocalLanguage();
    // The system locale's region code ("US"), "" when it names none.
    static std::string GetCountry();
    static std::string ModeInfo();
    // The text form of the last unicast address of the family (`Addfam` 0
    // IPv4, 1 IPv6) over every interface in the system's order; "" when
    // none matches or `Addfam` is neither; null when IPv6 is asked for and
    // the system has no IPv6 (see LocalAddresses).
    static std::optional<std::string> GetLocalIP(std::int32_t Addfam);

    // The environment of State::ScriptEnvironment; throws std::runtime_error
    // naming `member` when there is none (or it is disposed).
    static lua::Env& RequireScriptEnvironment(const char* member);
    // Diagnostics.
    // Each takes a snapshot (after a full collection) and writes its heap
    // size and table count to the engine console.
    static void GetStartMemoryLeakCheck();
    static void GetCurrentMemoryLeakCheck();
    // Writes, as a console warning, the leak checker's report on the tables
    // of CurrentData that lastData lacks, searched to a depth of their
    // number.  Throws std::runtime_error until both snapshots exist.
    static void GetConpareMemoryLeakCheck();
    // The host's collection of unreferenced objects: host objects that only
    // scripts held go when Lua collects their handles, so this is a full
    // Lua collection (when there is an environment), after which freed heap
    // memory goes back to the system.  Logs the time it took.
    static void MonoGc();
    // Destroys the assets nothing uses (BundleRegistry::unloadUnusedAssets)
    // and logs the time it took.
    static void ResourcesUnloadUnusedAssets();

    // Engine and UI helpers.
    // Asks the engine for the advertising identifier (engine::AdvertisingId);
    // State::AdIdReceived gets it on a later frame, and a failure there is
    // logged and ends only that call.  Flag and error are ignored.
    static void GetDeviceAdId();
    static void SetMultiTouchEnabled(bool value);
    // A new sprite over `rect` (pixels) of `texture` with `pivot` in
    // fractions of the rectangle.  A null texture, or a rectangle that is
    // not inside the texture, throws std::invalid_argument.
    static std::shared_ptr<engine::Sprite> SpriteCreate(engine::Texture2D* texture, engine::Rect rect,
                                                        engine::Vector2 pivot);
    // A new material with the name, shader and render queue of `mat`; a
    // null `mat` throws std::invalid_argument.
    static std::shared_ptr<engine::Material> GetNewMat(engine::Material* mat);
};

}  // namespace KSFramework
