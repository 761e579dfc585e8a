// KTool — the base framework's static tool functions for scripts: number and
// bit packing, ranges written as text, time conversions, display formatting,
// text functions, hashes, scene-hierarchy helpers, geometry, particle and
// collider helpers, and lookups of shaders, host types and IP addresses.
//
// Everything runs on the caller's thread, which runs a client world: the
// random numbers, FindShader's cache and FindType's registry are the
// world's.  FindShader, FindType and GetIpAddress belong to the main thread.
// Failures are thrown: std::invalid_argument for text that is not a number
// where one is parsed, for a null scene object or transform and for other
// unusable arguments, std::out_of_range for results that do not fit their
// type, std::runtime_error for files that cannot be read.  Expected
// conditions (nothing found) are logged where noted and give null.
//
// Members are grouped by subject, one source file per group:
// KTool.cpp (numbers, bits, ranges), KTool_time.cpp, KTool_text.cpp,
// KTool_hash.cpp, KTool_scene.cpp, KTool_geometry.cpp, KTool_system.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <optional>
#include <ratio>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Bytes.h"
#include "base/World.h"
#include "net/IpHostEntry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "script/HostTypes.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace KSFramework {
class MemoryStream;
}

namespace lua {
class Env;
}

namespace Base {

class KTool {
public:
    KTool() = delete;

    // Publishes the class as Base.KTool, with the value classes its functions use.
    static void RegisterGlue(lua::Env& env);

    // A calendar date and time without a time zone, counted in 100-nanosecond
    // ticks from the Unix epoch (1970-01-01 00:00:00).  Dates run from the
    // year 1 to the year 9999.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    // Gets the address in text form, or null when there is none.
    using IpAddressCallback = std::function<void(std::optional<std::string>)>;

    // KTool's state in the client world.
    struct State {
        // FindShader's cache: every name asked for, with its shader or an
        // empty entry when there was none.  Entries are never removed.
        std::unordered_map<std::string, engine::Ref<engine::Shader>> CacheShaders;
    };
    static State& state() { return base::World::current().get<State>(); }

    // ---- Numbers and bits -------------------------------------------------

    static std::uint32_t MakeDword(std::uint16_t high, std::uint16_t low);
    static std::uint16_t LoWord(std::uint32_t x);
    static std::uint16_t HiWord(std::uint32_t x);
    static std::uint64_t MakeLong(std::uint32_t high, std::uint32_t low);
    static std::uint32_t HiInt(std::uint64_t l);
    static std::uint32_t LowInt(std::uint64_t l);
    // 2 raised to ceil(log2(num)), in single precision and truncated: the
    // smallest power of two not below `num` while `num` is exact as a float
    // (up to 2^24); past that, `num` is first rounded to a float.  0 gives 0.
    // A negative `num` throws std::invalid_argument, one whose power of two
    // does not fit an int std::out_of_range.
    static int GetNearestPower2(int num);
    // 1, 2, 4, 8 ...; false for zero and negative values.
    static bool CheckPow2(int num);
    // Euclid's remainder loop on the larger and the smaller value; when the
    // smaller is below 1 the larger is returned.
    static int GetGCD(int a, int b);
    // One step of 1 from `from` toward `to`; `from` when they are equal.
    static int IntLerp(int from, int to);
    // True when a uniform random float in [0, 100] is at most `chance`.
    static bool Probability(float chance);
    // True when a uniform random integer from 1 to 100 is at most `chance`.
    static bool Probability(std::uint8_t chance);
    // The floating remainder of `a` by 360, plus 360 when it is negative.
    static float GetNormalizedAngle(float a);
    // The value's memory image (its size is sizeof(T)).
    template <class T>
        requires std::is_trivially_copyable_v<T>
    static base::Bytes StructToBytes(const T& value) {
        base::Bytes bytes(sizeof(T));
        std::memcpy(bytes.data(), &value, sizeof(T));
        return bytes;
    }

    // ---- Ranges written as text -------------------------------------------
    // Pieces are read as numbers as the base framework reads them: empty
    // text is 0; anything else must be a number in invariant form (white
    // space around it, a sign, for floats also digit groups with ",", a
    // fraction and an exponent) or std::invalid_argument is thrown, naming
    // the text; a number beyond the type throws std::out_of_range.

    // Empty text gives 0.  The text is split at every "-" and "~": one piece
    // is that number, more give a uniform random float between the first
    // two ("-5" is the range from 0 to 5).
    static float GetWaveRandomNumber(const std::string& text);
    // GetWaveRandomNumber rounded to the nearest integer, halves to even.
    static int GetWaveRandomNumberInt(const std::string& text);
    // (from, to): the first and second numbers of the text split at "~"
    // and "-", each 0 when missing.
    static std::pair<float, float> ParseMinMaxNumber(const std::string& text);
    // False for empty text.  Split at "~": one piece must equal `value`;
    // otherwise the first two pieces (integers) must hold it between them,
    // bounds included.
    static bool IsBetweenWave(const std::string& text, int value);
    // False for empty text; otherwise whether a piece of `text` split at
    // `separator` (exactly one character) equals `value`.
    static bool IsContains(const std::string& text, const std::string& value, const std::string& separator);

    // ---- Time -------------------------------------------------------------
    // No function converts between time zones: a date is taken as written.
    // The forms with `now` compute what the forms without it compute against
    // the current UTC time.

    static DateTime UtcNow();
    // Milliseconds and seconds from the epoch to now (UTC) or to `date`,
    // with fractions.
    static double GetUtcMilliseconds();
    static double GetUtcMilliseconds(DateTime date);
    static double GetUtcSeconds();
    static double GetUtcSeconds(DateTime date);
    // The epoch plus `utcTime` milliseconds (or `unixTimeStamp` seconds)
    // plus `zone` hours, to the nearest tick.  A result outside the years 1
    // to 9999, or a value that is not finite, throws std::out_of_range.
    static DateTime GetDateTimeByUtcMilliseconds(double utcTime, double zone);
    static DateTime GetDateTimeByUtcSeconds(double unixTimeStamp, double zone);
    // Whole days from the epoch to now (UTC) or to `date`.
    static int GetUtcDay();
    static int GetUtcDay(DateTime date);
    // The days part, the hours part (0 to 23) and the minutes part (0 to 59)
    // of the span from `origin` to now: parts, not totals.  A span that runs
    // backwards gives the same parts negated.
    static int GetDeltaDay(DateTime origin);
    static int GetDeltaDay(DateTime origin, DateTime now);
    static int GetDeltaHours(DateTime origin);
    static int GetDeltaHours(DateTime origin, DateTime now);
    static int GetDeltaMinutes(DateTime origin);
    static int GetDeltaMinutes(DateTime origin, DateTime now);

    // ---- Display formatting and text --------------------------------------
    // Text is UTF-8; functions that work on characters throw
    // std::invalid_argument for text that is not valid UTF-8.

    // Days, hours, minutes and seconds, each as its number followed by
    // "天", "小时", "分钟", "秒", without separators; parts that are 0 are
    // left out (0 seconds gives "").
    static std::string HumanizeTimeString(int seconds);
    // Up to 10000 the plain number; then in units of 万 (10000), 百万
    // (1000000), 千万 (10000000) and 亿 (100000000), each taking over one
    // above the previous unit's top, with truncating division.
    static std::string HumanizeNumber(int number);
    // `num` by the pattern "##" + sp + "###" in the invariant form: "," groups
    // the integer digits by thousands, "." shows up to three decimals, any
    // other text (or none) is written before the last three integer digits.
    // Digits come from 15 significant digits, rounded half away from zero;
    // a zero integer part is left out, as the "#" placeholders do.  A
    // separator holding a pattern character (0 # . , % ‰ E e ; \ ' ") other
    // than the lone "," or "." throws std::invalid_argument.
    static std::string NumberFormatTo3(double num, const std::string& sp);
    // Every placeholder "{n}" (n decimal digits) with n below the number of
    // arguments is replaced by that argument, wherever it occurs; others stay
    // as written.  Arguments are inserted as they are: a placeholder in an
    // argument is not expanded.  No escapes, no format options.
    static std::string Format(const std::string& source, const std::vector<std::string>& args);
    static std::string FormatArgs(const std::string& source, const std::vector<std::string>& args);
    // The first character upper-cased, the rest lower-cased.
    static std::string ToTitleCase(const std::string& word);
    // The first character lower-cased; then every lower-case letter directly
    // followed by an upper-case one becomes the two lower-cased, joined by
    // "_" ("camelCaseName" gives "camel_case_name").
    static std::string ToSentenceCase(const std::string& text);
    // Empty text: the warning "传入的值为空！请检查" and false; otherwise
    // whether the whole text is decimal digits (0-9).
    static bool IsNumber(const std::string& text);
    // The regular expression applied once, matched by characters: null when
    // it has no capture groups; otherwise one slot per group, filled in
    // order until the first empty value, later slots left empty (all of them
    // when there is no match).  The syntax is PCRE2's with ECMAScript's
    // readings where they differ (\uhhhh and \xhh escapes, "[]" and "[^]",
    // "$" only at the end); \d \w \s \b are ASCII classes; "." stops at
    // any line end; a backreference to a group that took no part fails.
    // An invalid pattern, or one longer than the build setting
    // MaxMatchPatternLength (in characters), throws std::invalid_argument;
    // a match that takes more than MaxMatchSteps at one start position, or
    // backtracks deeper than MaxMatchDepth or into more than
    // MaxMatchHeapBytes, throws std::runtime_error naming the setting.
    static std::optional<std::vector<std::string>> Match(const std::string& find, const std::string& pattern);
    // Every "\" replaced by "/", then every "//" by "/" (one pass), then
    // white space trimmed from both ends.
    static std::string FormatToAssetUrl(const std::string& filePath);

    // ---- Hashes (upper-case hexadecimal, no separators) -------------------

    // MD5 of the bytes from the stream's position to its end (the stream is
    // read to its end); 32 characters.  A read error throws
    // std::runtime_error.
    static std::string MD5_Stream(std::istream& stream);
    static std::string MD5_Stream(KSFramework::MemoryStream& stream);
    // MD5_Stream of the file; one that cannot be opened or read throws
    // std::runtime_error naming it.
    static std::string MD5_File(const std::string& filePath);
    // The 16-byte MD5 of the UTF-16 little-endian form of `str`.
    static base::Bytes MD5_bytes(const std::string& str);
    // Bytes 4 to 11 of MD5_bytes(str), 16 characters.
    static std::string MD5_16bit(const std::string& str);

    // ---- Scene hierarchy and lookups --------------------------------------
    // Null scene objects and transforms throw std::invalid_argument.

    // The layer of `go` and all its descendants.
    static void SetLayer(engine::SceneObject* go, int layer);
    // Depth first over the children of `parent` in index order; a child
    // named `name` is returned before its own children are searched; null
    // when none is.
    static engine::SceneObject* DFSFindObject(engine::Transform* parent, const std::string& name);
    // DFSFindObject(findTrans, name); when nothing is found the error
    // "Find GemeObject Error: " + name is logged (whatever `isLog` says) and
    // null returned.
    static engine::SceneObject* GetGameObject(const std::string& name, engine::Transform* findTrans,
                                              bool isLog = true);
    // Moves `child` under `parent` (null: to the scene root) keeping its
    // world placement, then ResetTransform(child, selfRotation, selfScale).
    static void SetChild(engine::SceneObject* child, engine::SceneObject* parent, bool selfRotation = false,
                         bool selfScale = false);
    static void SetChild(engine::Transform* child, engine::Transform* parent, bool selfRotation = false,
                         bool selfScale = false);
    // Local position zero; local rotation angles zero unless `selfRotation`;
    // local scale one unless `selfScale`.
    static void ResetTransform(engine::Transform* t, bool selfRotation = false, bool selfScale = false);
    // Local position zero, rotation identity, scale one.
    static void ResetLocalTransform(engine::Transform* t);
    // `target` takes the local position, rotation and scale of `source`.
    static void CopyTransformToTarget(engine::Transform* source, engine::Transform* target);
    // "/" + its name, then "/" + each ancestor's name up to the root.
    static std::string GetRootPathName(engine::Transform* t);
    // While children remain, the first is detached to the scene root and
    // destroyed at the end of the frame.  `go` must be in a scene.
    static void DestroyGameObjectChildren(engine::SceneObject* go);
    // Marks `go` and all its descendants static, breadth first.
    static void SetStaticRecursively(engine::SceneObject* go);
    // The included shader of that name, through CacheShaders.  When there is
    // none, the error "缺少Shader：{name}  ， 检查Graphics Settings的预置shader"
    // is logged the first time and the empty result cached.
    static engine::Shader* FindShader(const std::string& name);
    // The host type of that qualified name: "Name, Module" looks only in that
    // module; a bare name in the host's own module first, then in every
    // module.  Null when there is none.
    static const HostType* FindType(const std::string& name);
    // True when a file of a fresh random name can be created in the folder,
    // written with "1" and deleted again; false when any of this fails.
    // An existing file is never touched.
    static bool HasWriteAccessToFolder(const std::string& folderPath);
    // Whether the engine reports the network as reachable through a local
    // area network (Wi-Fi).
    static bool IsWifi();
    // The first IPv4 address of the entry, or null.
    static std::optional<std::string> GetIpAddressFromIpHostEntry(const IpHostEntry& entry);
    // When `host` is an address, `callback` gets it (in its usual text form)
    // at once.  Otherwise the name is looked up off the main thread and
    // `callback` gets the first address found, or null when there is none,
    // on the main thread in a later frame of the current engine.
    static void GetIpAddress(const std::string& host, IpAddressCallback callback);

    // ---- Geometry ---------------------------------------------------------
    // Angles in degrees; rotations about the z axis.

    // The most points one formation gives: a formation places a group of
    // NPCs, far fewer; the bound stops a wrong count from building a script
    // table of millions of points (or overflowing the slot arithmetic).
    static constexpr int MaxFormationPoints = 65536;

    // (a cos θ, b sin θ) with θ = `angle`.
    static engine::Vector2 GetRelativePositionOfEllipse(float a, float b, float angle);
    // The intersection of the infinite lines through ps1-pe1 and ps2-pe2 by
    // Cramer's rule, into `intersectPoint`; parallel lines (determinant
    // exactly 0) give false and the zero point.
    static bool LineIntersectionPoint(engine::Vector2& intersectPoint, engine::Vector2 ps1, engine::Vector2 pe1,
                                      engine::Vector2 ps2, engine::Vector2 pe2);
    // The z Euler angle (0 to 360) of the rotation that turns the normalised
    // `from` into the normalised `to`.
    static float Angle(engine::Vector3 from, engine::Vector3 to);
    // `nNum` points fanned around `pAnchorPos`: startDirection × nRadius
    // turned by each point's angle, `fAngle` apart.  A count below 0 or
    // above MaxFormationPoints throws std::invalid_argument.
    static std::vector<engine::Vector3> GetSmartNpcPoints(engine::Vector3 startDirection, int nNum,
                                                          engine::Vector3 pAnchorPos, float fAngle, float nRadius);
    // `nNum` points in a row through `startPos`, across `startDirection`,
    // `meterInterval` apart.  With an odd count the slots one interval
    // either side of the centre stay empty.  A count below 0 or above
    // MaxFormationPoints throws std::invalid_argument.
    static std::vector<engine::Vector3> GetParallelPoints(engine::Vector3 startPos, engine::Vector3 startDirection,
                                                          int nNum, float meterInterval);

    // ---- Particles and colliders ------------------------------------------

    // Every particle system in `go` and its descendants, inactive ones too:
    // start size, speed and rotation times `scale`, and its object's local
    // scale times `scale`.  With none, the local scale of `go` becomes
    // (scale, scale, 1).
    static void ScaleParticleSystem(engine::SceneObject* go, float scale);
    // Depth first, each child's descendants before the child and `parent`
    // last: the shared material of the renderer of each object with a
    // particle system gets `renderQueue`.
    static void SetParticleSystemRenderQueue(engine::Transform* parent, int renderQueue);
    // Every box and sphere collider on an active object in `go` and its
    // descendants: the centre keeps x and y and its z becomes
    // z − (the collider object's world z) − (the old centre z).
    static void AdjustCollidersCenterZ(engine::SceneObject* go, float z);
};

}  // namespace Base
