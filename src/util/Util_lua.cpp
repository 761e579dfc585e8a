// Util_lua — the script glue of Util under KSFramework.Util: its static
// services, byte arrays crossing as Lua strings, scene objects as handles.
#include "util/Util.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

// A script's number is signed: a negative cap is refused rather than read
// modulo 2^64 as no cap at all.
base::Bytes unzipBytesAtMost(const base::Bytes& data, std::int64_t maxSize) {
    if (maxSize < 0)
        throw std::invalid_argument("UnzipBytes: the size limit must not be negative, got " + std::to_string(maxSize));
    return Util::UnzipBytes(data, static_cast<std::size_t>(maxSize));
}

// Sprites and materials made for a script belong to its handle.
lua::Owned<engine::Sprite> spriteCreate(engine::Texture2D* texture, engine::Rect rect, engine::Vector2 pivot) {
    return {Util::SpriteCreate(texture, rect, pivot)};
}

lua::Owned<engine::Material> getNewMat(engine::Material* mat) { return {Util::GetNewMat(mat)}; }

// The click slot keeps a script's function as it came.  Util sits below
// the UI toolkit and cannot hand its objects to a script, so the slot
// cannot be called; the host never calls it.
struct StoredClick {
    lua::Function function;
    void operator()(ui::Object*, ui::Object*) const {
        throw std::logic_error("Util.Click cannot be called from the host");
    }
};

lua::Function getClick() {
    const auto* stored = Util::scriptState().Click.target<StoredClick>();
    return stored ? stored->function : lua::Function();
}

void setClick(lua::Function function) {
    Util::scriptState().Click =
        function.empty() ? Util::ClickEvent() : Util::ClickEvent(StoredClick{std::move(function)});
}

}  // namespace

void Util::RegisterGlue(lua::Env& env) {
    using BytesToBytes = base::Bytes (*)(const base::Bytes&);
    using FromObject = engine::SceneObject* (*)(engine::SceneObject*, const std::string&);
    using FromTransform = engine::SceneObject* (*)(engine::Transform*, const std::string&);
    using RandomInt = std::int32_t (*)(std::int32_t, std::int32_t);
    using RandomFloat = float (*)(float, float);

    lua::Class<Util>(env, "KSFramework.Util")
        // Compression
        // Text and byte arrays are both Lua strings, so one form serves both.
        .staticMethod("Zip", static_cast<BytesToBytes>(&Util::Zip))
        .staticMethod("Unzip", &Util::Unzip)
        .staticMethod("UnzipBytes", static_cast<BytesToBytes>(&Util::UnzipBytes))
        .staticMethod("UnzipBytes", &unzipBytesAtMost)
        // Hashing
        .staticMethod("md5", &Util::md5)
        .staticMethod("MD5Path", &Util::MD5Path)
        .staticMethod("md5file", &Util::md5file)
        // Files
        .staticMethod("fileSize", &Util::fileSize)
        .staticMethod("GetFileText", &Util::GetFileText)
        .staticMethod("WriteFile", &Util::WriteFile)
        .staticMethod("WriteTextFile", &Util::WriteTextFile)
        .staticMethod("CopyTo", &Util::CopyTo)
        .staticMethod("EnsureHaveDir", &Util::EnsureHaveDir)
        // No list of ignored names (nil) copies every file.
        .staticMethod("DirectoryCopy",
                      +[](const std::string& sourceDirName, const std::string& destDirName,
                          const std::optional<std::vector<std::string>>& ignores) {
                          Util::DirectoryCopy(sourceDirName, destDirName, ignores.value_or(std::vector<std::string>{}));
                      })
        .staticMethod("IsIgnoreFile", &Util::IsIgnoreFile)
        .staticMethod("DeleteFile", &Util::DeleteFile)
        .staticMethod("DeleteDir", &Util::DeleteDir)
        .staticMethod("PackZip", &Util::PackZip)
        // Byte transforms, each also under its lower-case name
        .staticMethod("Strip", &Util::Strip)
        .staticMethod("strip", &Util::Strip)
        .staticMethod("Escape", &Util::Escape)
        .staticMethod("escape", &Util::Escape)
        // Script calls: the trailing arguments go to the Lua function
        .staticMethod("CallScriptMethod", &Util::CallScriptMethod)
        .staticMethod("CallMethod", &Util::CallMethod)
        // Scene objects; the scene-object forms first, as nil reaches them
        .staticMethod("Child", static_cast<FromObject>(&Util::Child))
        .staticMethod("Child", static_cast<FromTransform>(&Util::Child))
        .staticMethod("Peer", static_cast<FromObject>(&Util::Peer))
        .staticMethod("Peer", static_cast<FromTransform>(&Util::Peer))
        .staticMethod("ClearChild", &Util::ClearChild)
        // Conversions, random numbers and identifiers
        .staticMethod("Int", &Util::Int)
        .staticMethod("Long", &Util::Long)
        .staticMethod("Float", &Util::Float)
        .staticMethod("Random", static_cast<RandomInt>(&Util::Random))
        .staticMethod("Random", static_cast<RandomFloat>(&Util::Random))
        .staticMethod("Uid", &Util::Uid)
        .staticMethod("FromBase64String", &Util::FromBase64String)
        // Clocks
        .staticMethod("GetTime", &Util::GetTime)
        .staticMethod("GetNowMS", &Util::GetNowMS)
        .staticMethod("GetTimestamp", &Util::GetTimestamp)
        // Text measured in GBK bytes
        .staticMethod("GetGBLength", &Util::GetGBLength)
        .staticMethod("GetStringByLimit", &Util::GetStringByLimit)
        // Player data
        .staticMethod("GetPlayerData", &Util::GetPlayerData)
        .staticMethod("SetPlayerData", &Util::SetPlayerData)
        .staticMethod("CleanPlayerData", &Util::CleanPlayerData)
        // Platform and device facts
        .staticMethod("IsEditor", &Util::IsEditor)
        .staticMethod("IsAndroid", &Util::IsAndroid)
        .staticMethod("IsWin", &Util::IsWin)
        .staticMethod("IsIos", &Util::IsIos)
        .staticMethod("GetPlayformStr", &Util::GetPlayformStr)
        .staticMethod("GetDeviceOS", &Util::GetDeviceOS)
        .staticMethod("GetDevice", &Util::GetDevice)
        .staticMethod("GetUdid", &Util::GetUdid)
        .staticMethod("GetDeviceId", &Util::GetDeviceId)
        .staticMethod("GetDeviceMemory", &Util::GetDeviceMemory)
        .staticMethod("GetSystemInfoProcessorFrequency", &Util::GetSystemInfoProcessorFrequency)
        .staticMethod("GetProcessorCount", &Util::GetProcessorCount)
        .staticMethod("GetPlatformUrl", &Util::GetPlatformUrl)
        .staticMethod("GetLocalLanguage", &Util::GetLocalLanguage)
        .staticMethod("GetCountry", &Util::GetCountry)
        .staticMethod("ModeInfo", &Util::ModeInfo)
        .staticMethod("GetLocalIP", &Util::GetLocalIP)
        // Diagnostics
        .staticMethod("GetStartMemoryLeakCheck", &Util::GetStartMemoryLeakCheck)
        .staticMethod("GetCurrentMemoryLeakCheck", &Util::GetCurrentMemoryLeakCheck)
        .staticMethod("GetConpareMemoryLeakCheck", &Util::GetConpareMemoryLeakCheck)
        .staticMethod("MonoGc", &Util::MonoGc)
        .staticMethod("ResourcesUnloadUnusedAssets", &Util::ResourcesUnloadUnusedAssets)
        // Engine and UI helpers
        .staticMethod("GetDeviceAdId", &Util::GetDeviceAdId)
        .staticMethod("SetMultiTouchEnabled", &Util::SetMultiTouchEnabled)
        .staticMethod("SpriteCreate", &spriteCreate)
        .staticMethod("GetNewMat", &getNewMat)
        .staticProperty("Click", &getClick, &setClick);
}

}  // namespace KSFramework
