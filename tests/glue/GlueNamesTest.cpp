// GlueNamesTest — the script names of Util, ObjectUtil, KTool, ResMgr and the
// SDK, notification and text-input bridges as
// every new environment gets them: exactly the listed static functions on
// each class table, the static fields and properties readable and (but for
// Instance) writable, and the instance methods on ResMgr.Instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "script/ScriptApi.h"

namespace {

using Names = std::vector<std::string>;

struct Surface {
    const char* path;  // the class table
    Names statics;     // static functions
    Names properties;  // static fields and properties, written back as read
    Names readOnly;    // static properties that refuse writes
    Names methods;     // instance methods of <path>.Instance
};

std::string joined(Names names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

const Surface kSurfaces[] = {
    {"KSFramework.Util",
     {"Int", "Float", "Long", "Random", "Uid", "GetTime", "GetGBLength", "GetStringByLimit", "Child", "Peer",
      "CopyTo", "Zip", "Unzip", "UnzipBytes", "md5", "MD5Path", "md5file", "fileSize", "ClearChild", "GetFileText",
      "CallScriptMethod", "CallMethod", "CleanPlayerData", "GetPlayerData", "SetPlayerData", "GetLocalLanguage",
      "GetCountry", "GetUdid", "GetPlatformUrl", "IsEditor", "IsAndroid", "IsWin", "IsIos", "FromBase64String",
      "GetPlayformStr", "ModeInfo", "WriteFile", "WriteTextFile", "escape", "Escape", "strip", "Strip",
      "DirectoryCopy", "IsIgnoreFile", "EnsureHaveDir", "DeleteFile", "DeleteDir", "PackZip", "GetNewMat",
      "GetDevice", "GetDeviceOS", "GetDeviceId", "GetDeviceMemory", "GetSystemInfoProcessorFrequency",
      "GetProcessorCount", "GetCurrentMemoryLeakCheck", "GetConpareMemoryLeakCheck", "GetStartMemoryLeakCheck",
      "MonoGc", "ResourcesUnloadUnusedAssets", "GetDeviceAdId", "GetNowMS", "GetTimestamp", "SetMultiTouchEnabled",
      "GetLocalIP", "SpriteCreate"},
     {"Click"},
     {},
     {}},
    {"KSFramework.ObjectUtil",
     {"SetActive", "GetTransform", "GetObjectActive", "SetCameraPos", "SetObjectRotation", "GetCameraTran",
      "SetObjectTransform", "LogPos", "LerpCameraPos", "SetTexture", "SetScale", "AttachChild", "Destroy"},
     {},
     {},
     {}},
    {"Base.KTool",
     {"IsWifi", "GetNearestPower2", "CheckPow2", "ResetLocalTransform", "GetGCD", "FindType",
      "DestroyGameObjectChildren", "GetWaveRandomNumberInt", "GetWaveRandomNumber", "ParseMinMaxNumber",
      "IsBetweenWave", "IsContains", "FindShader", "StructToBytes", "MakeDword", "LoWord", "HiWord", "MakeLong",
      "HiInt", "LowInt", "FormatToAssetUrl", "HumanizeTimeString", "GetUtcDay", "GetDeltaMinutes", "GetDeltaHours",
      "GetDeltaDay", "GetDateTimeByUtcMilliseconds", "GetDateTimeByUtcSeconds", "GetUtcMilliseconds",
      "GetUtcSeconds", "HumanizeNumber", "Match", "Format", "FormatArgs", "SetLayer", "DFSFindObject",
      "GetGameObject", "SetChild", "ResetTransform", "CopyTransformToTarget", "GetRootPathName", "MD5_Stream",
      "MD5_File", "MD5_bytes", "MD5_16bit", "IntLerp", "ScaleParticleSystem", "SetParticleSystemRenderQueue",
      "HasWriteAccessToFolder", "SetStaticRecursively", "AdjustCollidersCenterZ", "GetNormalizedAngle", "Angle",
      "ToTitleCase", "ToSentenceCase", "Probability", "GetSmartNpcPoints", "GetParallelPoints",
      "LineIntersectionPoint", "GetRelativePositionOfEllipse", "IsNumber", "NumberFormatTo3",
      "GetIpAddressFromIpHostEntry", "GetIpAddress"},
     {},
     {},
     {}},
    {"KSFramework.ResMgr",
     {"DisposeAll", "SetFileSearchStrategy", "IsBiggerThan", "LoadFileBytes", "LoadAndUnzipFile",
      "LoadAndUnzipInAppFile", "LoadInAppFileBytes", "CopyFile", "WriteDocFile", "LoadLGame", "ReLoadLGame",
      "LoadTexture2DFromBundle", "PreloadManifest", "GetLuaFile", "IsReadDirect", "GetAssetName"},
     {"LoadedBundles", "dynaLoadedBundles", "LoadedPrefabs", "LoadedSprites", "LoadedMaterials", "LoadedTexture2D",
      "StageFileName", "VersionFileName", "lgame"},
     {"Instance"},
     {"GetPrefab", "GetMaterial", "GetSprite", "LoadSpriteAtlas", "LoadSpriteAtlasSync", "SetCacheBundles",
      "GetCacheBundle", "UnLoadCacheBundles", "LoadPrefabSync", "LoadPrefab", "LoadMaterial", "LoadMaterialSync",
      "LoadBytesFromBundle", "LoadBundleSync", "LoadTextureSync", "LoadBundle", "GetBundleName"}},
    {"KSFramework.InitSdk",
     {"AutoLogin", "GusetLogin", "RoVODLogin", "StartSDKLoginView", "ReportServerCode", "ReportRoleLevel",
      "ExitLogin", "RequestSDKUserProfile", "TrackGameEvent", "RequestSDKRcharge", "GetSkuDetail",
      "RequestSDKGMChat", "OpenAppStore", "OpenBrowser", "SetLocalLanguage", "RequestOpenGallery",
      "RequestOpenCamera", "RequestGM", "RequestSDKFAQView", "BindPlatform", "UnbindPlatform", "GetToken",
      "CanAccessCamera", "GetAndroidVersion", "CanAccessGallery", "CanAccessGM", "AiHelpSetName",
      "AiHelpSetUserName", "AiHelpSetUserId", "AiHelpSetServerId", "AiHelpSetSDKLanguage", "AiHelpShowElva",
      "AiHelpShowConversation", "AiHelpShowFAQSection", "AiHelpShowFAQs", "AiHelpShowSingleFAQ",
      "GetUnreadMessageFetchUid", "InitBuglyInfo", "CustomCatchedException", "GetKeyboardHeight"},
     {"Instance", "LocalVersion", "PkgVersion"},
     {},
     {}},
    {"KSFramework.SdkModel", {"CallSDK"}, {"Instance", "IsReLogin", "LoginInfo"}, {}, {}},
    {"KSFramework.NotifyMgr", {}, {"Instance"}, {}, {}},
    {"KSFramework.CustomInput", {"Show", "Close"}, {}, {}, {}},
};

class GlueNames : public ::testing::Test {
protected:
    void SetUp() override { KSFramework::ScriptApi::RegisterAll(env); }

    lua::Value eval(const std::string& chunk) {
        const lua::Results results = env.run(chunk, "names");
        return results.empty() ? lua::Value() : results[0];
    }

    lua::Env env;
};

TEST_F(GlueNames, EachClassTableHoldsExactlyItsStaticFunctions) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.path);
        const lua::Value found = eval(std::string("local names = {} for name, value in pairs(") + surface.path +
                                      ") do if type(value) == 'function' then names[#names + 1] = name end end "
                                      "table.sort(names) return table.concat(names, ' ')");
        EXPECT_EQ(found.asString(), joined(surface.statics));
    }
}

TEST_F(GlueNames, StaticFieldsAreReadableAndWritableButInstance) {
    for (const Surface& surface : kSurfaces) {
        for (const std::string& name : surface.properties) {
            SCOPED_TRACE(std::string(surface.path) + "." + name);
            EXPECT_NO_THROW(env.run(std::string("local c = ") + surface.path + " c." + name + " = c." + name, "names"));
        }
        for (const std::string& name : surface.readOnly) {
            SCOPED_TRACE(std::string(surface.path) + "." + name);
            EXPECT_FALSE(eval(std::string("return ") + surface.path + "." + name).isNil());
            try {
                env.run(std::string("local c = ") + surface.path + " c." + name + " = c." + name, "names");
                ADD_FAILURE() << "a write went through";
            } catch (const lua::Error& error) {
                EXPECT_NE(std::string(error.what()).find("is read-only"), std::string::npos) << error.what();
            }
        }
    }
}

TEST_F(GlueNames, InstanceMethodsAreOnTheInstance) {
    for (const Surface& surface : kSurfaces) {
        for (const std::string& name : surface.methods) {
            SCOPED_TRACE(std::string(surface.path) + ".Instance:" + name);
            EXPECT_EQ(eval(std::string("return type(") + surface.path + ".Instance." + name + ")").asString(),
                      "function");
        }
    }
}

}  // namespace
