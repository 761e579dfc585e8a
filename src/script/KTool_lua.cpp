// KTool_lua — the script glue of KTool under Base.KTool, with the small value
// classes its functions hand out or take: dates, host types and host entries.
//
// Optional trailing flags of the C++ functions are overloads here: a flag a
// script leaves out takes the C++ default rather than reading nil as false.
// Results the C++ returns as a pair come back as two values.
#include "script/KTool.h"

#include <vector>

#include "base/Log.h"
#include "net/MemoryStream.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Class.h"
#include "script/PlaceholderText.h"

namespace Base {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using KSFramework::placeholderTexts;

// Scripts pass arguments of mixed kinds, while KTool::Format is given what placeholderTexts makes
// of them. The conversion therefore happens here, once for the whole list, and `source` goes
// through untouched.
std::string format(const std::string& source, std::vector<lua::Value> args) {
    return KTool::Format(source, placeholderTexts(args));
}

// The counterpart of format() for KTool::FormatArgs. Both convert their arguments through
// placeholderTexts, so a value is turned into text the same way whichever of the two a script
// calls; a change to the conversion in one wrapper belongs in the other too.
std::string formatArgs(const std::string& source, std::vector<lua::Value> args) {
    return KTool::FormatArgs(source, placeholderTexts(args));
}

// Unpacks the C++ pair into a result list, since a script receives two separate values rather than
// one pair object.
lua::Results parseMinMaxNumber(const std::string& text) {
    const auto [from, to] = KTool::ParseMinMaxNumber(text);
    // The order is part of the script interface: the pair's first member comes back first. Both
    // are cast to double, so a pair of 3 and 7 arrives as the numbers 3 and 7.
    return {static_cast<double>(from), static_cast<double>(to)};
}

// KTool::FindType answers with a pointer, null when it has no match. This wrapper turns that into
// an optional holding a copy, so the script's HostType does not depend on the storage behind the
// pointer, and a failed lookup is an ordinary empty result rather than an error.
std::optional<HostType> findType(const std::string& name) {
    const HostType* found = KTool::FindType(name);
    // The null test has to come before the dereference below; an unknown name ends here.
    if (!found) return std::nullopt;
    return *found;
}

// Describes to the script side the C++ types that are neither plain numbers, strings nor engine
// objects. RegisterGlue runs this before it binds the functions that use them. A new value type
// that a KTool function takes or returns belongs here as well.
void registerValueClasses(lua::Env& env) {
    // Registered by name alone, with no constructor, fields or methods. To a script a date is an
    // opaque value: it is passed back to functions such as GetUtcDay or GetDeltaHours, which do
    // the arithmetic in C++.
    lua::Class<KTool::DateTime>(env, "Base.DateTime");
    // Both properties have a getter and no setter, and there is no constructor: scripts obtain a
    // HostType through FindType and read it. The getters return strings by value, and the unary
    // plus turns each lambda into a plain function pointer.
    lua::Class<HostType>(env, "Base.HostType")
        .property("name", +[](const HostType& type) { return type.name; })
        .property("assembly", +[](const HostType& type) { return type.assembly; });
    // Unlike the two classes above, this one has a constructor, so a script can build an entry
    // itself and fill it in. The host name is bound straight to its member, while the address list
    // goes through a getter and setter pair. The setter replaces the previous list entirely:
    // assigning one address to an entry that held three leaves one.
    lua::Class<IpHostEntry>(env, "Base.IpHostEntry")
        .constructor<>()
        .field("hostName", &IpHostEntry::hostName)
        // A copy each way: assign a whole list to change it.
        .property(
            "addressList", +[](const IpHostEntry& entry) { return entry.addressList; },
            +[](IpHostEntry& entry, std::vector<std::string> list) { entry.addressList = std::move(list); });
}

}  // namespace

// Binds the whole script interface in one pass: the value classes first, then the static functions
// of Base.KTool. The aliases below exist because the address of an overloaded function is
// ambiguous until a cast names the signature wanted. Some aliases are the same type, such as DayOf
// and DeltaToNow, and differ in name just to tell the reader which form is meant. When a bound C++
// function gains a second overload, its plain address here stops compiling and needs such a cast.
void KTool::RegisterGlue(lua::Env& env) {
    // Kept ahead of the KTool class, so the value types are already registered when functions
    // using them are bound.
    registerValueClasses(env);

    using Now = double (*)();
    using OfDate = double (*)(DateTime);
    using DayNow = int (*)();
    using DayOf = int (*)(DateTime);
    using DeltaToNow = int (*)(DateTime);
    using DeltaBetween = int (*)(DateTime, DateTime);
    using ChildObjects = void (*)(SceneObject*, SceneObject*, bool, bool);
    using ChildTransforms = void (*)(Transform*, Transform*, bool, bool);
    using ChanceFloat = bool (*)(float);
    using ChanceByte = bool (*)(std::uint8_t);
    using StreamDigest = std::string (*)(KSFramework::MemoryStream&);

    // Repeating a name adds another overload, and the order of registration matters where one call
    // could fit several, so keep the sequence of the Probability and SetChild entries. A function
    // pointer does not carry C++ default arguments, which is why short forms are lambdas:
    // SetChild(child, parent) runs the two-argument lambda, where the compiler fills in both
    // flags; a third argument selects the lambda passing selfRotation on; four reach the C++
    // function directly. ResetTransform follows the same pattern. A new optional flag therefore
    // needs one more entry here for each shorter call that should keep working.
    lua::Class<KTool>(env, "Base.KTool")
        // Numbers and bits
        .staticMethod("MakeDword", &KTool::MakeDword)
        .staticMethod("LoWord", &KTool::LoWord)
        .staticMethod("HiWord", &KTool::HiWord)
        .staticMethod("MakeLong", &KTool::MakeLong)
        .staticMethod("HiInt", &KTool::HiInt)
        .staticMethod("LowInt", &KTool::LowInt)
        .staticMethod("GetNearestPower2", &KTool::GetNearestPower2)
        .staticMethod("CheckPow2", &KTool::CheckPow2)
        .staticMethod("GetGCD", &KTool::GetGCD)
        .staticMethod("IntLerp", &KTool::IntLerp)
        // A script integer is a chance in whole percent, a fraction the float form.
        .staticMethod("Probability", static_cast<ChanceByte>(&KTool::Probability))
        .staticMethod("Probability", static_cast<ChanceFloat>(&KTool::Probability))
        .staticMethod("GetNormalizedAngle", &KTool::GetNormalizedAngle)
        // The memory image of what a script value is on the host side.
        .staticMethod("StructToBytes", &KTool::StructToBytes<lua_Integer>)
        .staticMethod("StructToBytes", &KTool::StructToBytes<lua_Number>)
        .staticMethod("StructToBytes", &KTool::StructToBytes<Vector2>)
        .staticMethod("StructToBytes", &KTool::StructToBytes<Vector3>)
        // Ranges written as text
        .staticMethod("GetWaveRandomNumber", &KTool::GetWaveRandomNumber)
        .staticMethod("GetWaveRandomNumberInt", &KTool::GetWaveRandomNumberInt)
        .staticMethod("ParseMinMaxNumber", &parseMinMaxNumber)
        .staticMethod("IsBetweenWave", &KTool::IsBetweenWave)
        .staticMethod("IsContains", &KTool::IsContains)
        // Time
        .staticMethod("GetUtcMilliseconds", static_cast<Now>(&KTool::GetUtcMilliseconds))
        .staticMethod("GetUtcMilliseconds", static_cast<OfDate>(&KTool::GetUtcMilliseconds))
        .staticMethod("GetUtcSeconds", static_cast<Now>(&KTool::GetUtcSeconds))
        .staticMethod("GetUtcSeconds", static_cast<OfDate>(&KTool::GetUtcSeconds))
        .staticMethod("GetDateTimeByUtcMilliseconds", &KTool::GetDateTimeByUtcMilliseconds)
        .staticMethod("GetDateTimeByUtcSeconds", &KTool::GetDateTimeByUtcSeconds)
        .staticMethod("GetUtcDay", static_cast<DayNow>(&KTool::GetUtcDay))
        .staticMethod("GetUtcDay", static_cast<DayOf>(&KTool::GetUtcDay))
        .staticMethod("GetDeltaDay", static_cast<DeltaToNow>(&KTool::GetDeltaDay))
        .staticMethod("GetDeltaDay", static_cast<DeltaBetween>(&KTool::GetDeltaDay))
        .staticMethod("GetDeltaHours", static_cast<DeltaToNow>(&KTool::GetDeltaHours))
        .staticMethod("GetDeltaHours", static_cast<DeltaBetween>(&KTool::GetDeltaHours))
        .staticMethod("GetDeltaMinutes", static_cast<DeltaToNow>(&KTool::GetDeltaMinutes))
        .staticMethod("GetDeltaMinutes", static_cast<DeltaBetween>(&KTool::GetDeltaMinutes))
        // Display formatting and text
        .staticMethod("HumanizeTimeString", &KTool::HumanizeTimeString)
        .staticMethod("HumanizeNumber", &KTool::HumanizeNumber)
        .staticMethod("NumberFormatTo3", &KTool::NumberFormatTo3)
        .staticMethod("Format", &format)
        .staticMethod("FormatArgs", &formatArgs)
        .staticMethod("ToTitleCase", &KTool::ToTitleCase)
        .staticMethod("ToSentenceCase", &KTool::ToSentenceCase)
        .staticMethod("IsNumber", &KTool::IsNumber)
        .staticMethod("Match", &KTool::Match)
        .staticMethod("FormatToAssetUrl", &KTool::FormatToAssetUrl)
        // Hashes; a script's stream is a host memory stream.
        .staticMethod("MD5_Stream", static_cast<StreamDigest>(&KTool::MD5_Stream))
        .staticMethod("MD5_File", &KTool::MD5_File)
        .staticMethod("MD5_bytes", &KTool::MD5_bytes)
        .staticMethod("MD5_16bit", &KTool::MD5_16bit)
        // Scene hierarchy and lookups
        .staticMethod("SetLayer", &KTool::SetLayer)
        .staticMethod("DFSFindObject", &KTool::DFSFindObject)
        .staticMethod("GetGameObject",
                      +[](const std::string& name, Transform* findTrans) { return KTool::GetGameObject(name, findTrans); })
        .staticMethod("GetGameObject", &KTool::GetGameObject)
        // Scene objects first: nil arguments reach that form.
        .staticMethod("SetChild", +[](SceneObject* child, SceneObject* parent) { KTool::SetChild(child, parent); })
        .staticMethod("SetChild", +[](SceneObject* child, SceneObject* parent,
                                      bool selfRotation) { KTool::SetChild(child, parent, selfRotation); })
        .staticMethod("SetChild", static_cast<ChildObjects>(&KTool::SetChild))
        .staticMethod("SetChild", +[](Transform* child, Transform* parent) { KTool::SetChild(child, parent); })
        .staticMethod("SetChild", +[](Transform* child, Transform* parent,
                                      bool selfRotation) { KTool::SetChild(child, parent, selfRotation); })
        .staticMethod("SetChild", static_cast<ChildTransforms>(&KTool::SetChild))
        .staticMethod("ResetTransform", +[](Transform* t) { KTool::ResetTransform(t); })
        .staticMethod("ResetTransform", +[](Transform* t, bool selfRotation) { KTool::ResetTransform(t, selfRotation); })
        .staticMethod("ResetTransform", &KTool::ResetTransform)
        .staticMethod("ResetLocalTransform", &KTool::ResetLocalTransform)
        .staticMethod("CopyTransformToTarget", &KTool::CopyTransformToTarget)
        .staticMethod("GetRootPathName", &KTool::GetRootPathName)
        .staticMethod("DestroyGameObjectChildren", &KTool::DestroyGameObjectChildren)
        .staticMethod("SetStaticRecursively", &KTool::SetStaticRecursively)
        .staticMethod("FindShader", &KTool::FindShader)
        .staticMethod("FindType", &findType)
        .staticMethod("HasWriteAccessToFolder", &KTool::HasWriteAccessToFolder)
        .staticMethod("IsWifi", &KTool::IsWifi)
        .staticMethod("GetIpAddressFromIpHostEntry", &KTool::GetIpAddressFromIpHostEntry)
        .staticMethod("GetIpAddress", &KTool::GetIpAddress)
        // Geometry
        .staticMethod("GetRelativePositionOfEllipse", &KTool::GetRelativePositionOfEllipse)
        .staticMethod("LineIntersectionPoint", &KTool::LineIntersectionPoint)
        .staticMethod("Angle", &KTool::Angle)
        .staticMethod("GetSmartNpcPoints", &KTool::GetSmartNpcPoints)
        .staticMethod("GetParallelPoints", &KTool::GetParallelPoints)
        // Particles and colliders
        .staticMethod("ScaleParticleSystem", &KTool::ScaleParticleSystem)
        .staticMethod("SetParticleSystemRenderQueue", &KTool::SetParticleSystemRenderQueue)
        .staticMethod("AdjustCollidersCenterZ", &KTool::AdjustCollidersCenterZ);
}

}  // namespace Base
