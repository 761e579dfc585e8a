// GlueNamesTest — the script names of Util, ObjectUtil, KTool, ResMgr and the
// SDK, notification and text-input bridges as
// every new environment gets them: exactly the listed static functions on
// each class table, the static fields and properties readable and writable
// (read-only ones listed as such), each write read back, and the instance
// methods on ResMgr.Instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/BuildSettings.h"
#include "boot/ScriptApi.h"
#include "notify/NotifyMgr.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "sdk/InitSdk.h"
#include "sdk/SdkModel.h"
#include "support/JavaBridgeFixture.h"

namespace {

using Names = std::vector<std::string>;

// A writable static and a Lua expression for a new value of its kind.
struct Writable {
    std::string name;
    // Pasted into the test's chunk after the old value has been read, so it may use globals such
    // as probeBundle or refer to the current value, as IsReLogin does by negating it. It has to
    // differ from the value in place, or the test reports that the write changed nothing.
    std::string probe;
};

// Describes one class table as scripts see it. The tests loop over these entries, so a static
// function added to or dropped from a registration needs the same change here.
struct Surface {
    const char* path;                 // the class table
    Names statics;                    // static functions
    std::vector<Writable> properties;  // static fields and properties
    Names readOnly;                   // static properties that refuse writes
    // These are looked up through Instance, which must not be nil when the list has entries.
    Names methods;                    // instance methods of <path>.Instance
};

// Takes the list by value because it sorts it, while the entries in kSurfaces stay in their own
// grouping. {"Zip", "Int"} becomes "Int Zip", and an empty list gives the empty text that
// table.concat also returns for an empty table. A name listed twice stays twice and makes the
// comparison fail.
std::string joined(Names names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

// Within an entry the lists follow the order of Surface: statics, properties, read-only names,
// instance methods. Names are compared letter for letter, so unusual spellings such as GusetLogin
// or GetPlayformStr are part of what scripts rely on; correcting one here alone would break the
// test.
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
     {{"Click", "function() end"}},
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
     {{"LoadedBundles", "{}"},
      {"dynaLoadedBundles", "{}"},
      {"LoadedPrefabs", "{}"},
      {"LoadedSprites", "{}"},
      {"LoadedMaterials", "{}"},
      {"LoadedTexture2D", "{}"},
      {"StageFileName", "'probe stage'"},
      {"VersionFileName", "'probe version'"},
      {"lgame", "probeBundle"},
      {"Instance", "nil"}},
     {},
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
     {{"Instance", "nil"}, {"LocalVersion", "'probe local'"}, {"PkgVersion", "'probe package'"}},
     {},
     {}},
    {"KSFramework.SdkModel",
     {"CallSDK"},
     {{"Instance", "nil"}, {"IsReLogin", "not KSFramework.SdkModel.IsReLogin"}, {"LoginInfo", "'probe login'"}},
     {},
     {}},
    {"KSFramework.NotifyMgr", {}, {{"Instance", "nil"}}, {}, {}},
    {"KSFramework.CustomInput", {"Show", "Close"}, {}, {}, {}},
};

// The simulated Java side lets the SDK singletons be made for real.
class GlueNames : public JavaBridgeFixture {
protected:
    // The base runs first, so the simulated Java side is up before the SDK components are added
    // below. The singletons go in last, once all classes are registered.
    void SetUp() override {
        JavaBridgeFixture::SetUp();
        KSFramework::ScriptApi::RegisterAll(env);
        // The lgame property needs a real bundle as its new value; one holding a single text entry
        // is built in memory, so no file is involved.
        engine::BundleWriter writer;
        writer.addText("probe", "x");
        probeBundle = engine::AssetBundle::createFromMemory(writer.build());
        // A fatal failure here makes the test framework skip the test body but still call
        // TearDown, which is why TearDown checks the pointer for null.
        ASSERT_NE(probeBundle, nullptr);
        // The global's name must match the probe given for lgame in kSurfaces, which is evaluated
        // as Lua.
        env.globals().set("probeBundle", lua::Value(probeBundle));
        // Singletons to replace.
        engine::SceneObject* holder = engine.createObject(KSFramework::BuildSettings::Get("SdkObjectName"));
        // The three instances are set by hand so that Instance starts out as something other than
        // nil. Its probe is nil, and writing nil over nil would not count as a change.
        KSFramework::InitSdk::state().Instance = holder->addComponent<KSFramework::InitSdk>();
        KSFramework::SdkModel::state().Instance = holder->addComponent<KSFramework::SdkModel>();
        KSFramework::NotifyMgr::state().Instance = holder->addComponent<KSFramework::NotifyMgr>();
    }
    void TearDown() override {
        // Unloaded before the base takes its own parts down, the reverse of the order in SetUp.
        if (probeBundle) probeBundle->unload(true);
        JavaBridgeFixture::TearDown();
    }

    // Gives the first result, or nil for a chunk that returns none, so callers need not check for
    // an empty result list.
    lua::Value eval(const std::string& chunk) {
        const lua::Results results = env.run(chunk, "names");
        return results.empty() ? lua::Value() : results[0];
    }

    // As a member of the derived class it is destroyed before the members of JavaBridgeFixture.
    lua::Env env;
    engine::AssetBundle* probeBundle = nullptr;
};

// Collects the names of all function values in the class table, sorts them in Lua and compares one
// joined line. A missing name and an unexpected one both fail, and the message shows the two full
// lists. Entries of other types are passed over.
TEST_F(GlueNames, EachClassTableHoldsExactlyItsStaticFunctions) {
    for (const Surface& surface : kSurfaces) {
        SCOPED_TRACE(surface.path);
        const lua::Value found = eval(std::string("local names = {} for name, value in pairs(") + surface.path +
                                      ") do if type(value) == 'function' then names[#names + 1] = name end end "
                                      "table.sort(names) return table.concat(names, ' ')");
        EXPECT_EQ(found.asString(), joined(surface.statics));
    }
}

// For each property one chunk reads the old value, writes the probe, reads it back as new and
// restores the old value. For LocalVersion, new must be 'probe local' and the final read must
// equal what was there at first. Instance takes part too, with nil as its probe. Restoring leaves
// the class as it was for the rest of the loop.
TEST_F(GlueNames, StaticFieldsAreReadableAndWritableButInstance) {
    for (const Surface& surface : kSurfaces) {
        for (const Writable& property : surface.properties) {
            SCOPED_TRACE(std::string(surface.path) + "." + property.name);
            // The new value reads back, and so does the old one put back.
            const lua::Results results = env.run(
                std::string("local c = ") + surface.path + " local old = c." + property.name +
                    " local probe = " + property.probe + " c." + property.name + " = probe" +
                    " local new = c." + property.name + " c." + property.name + " = old" +
                    " return new ~= old, type(probe) ~= 'table' and new == probe or type(new) == 'userdata', "
                    "c." + property.name + " == old",
                "names");
            // Checked first, because the three lines below index the results.
            ASSERT_EQ(results.size(), 3u);
            EXPECT_TRUE(results[0].asBoolean()) << "the write did not change the value";
            // A probe that is not a table must come back equal. A table probe such as {} is
            // accepted when the property reads back as userdata, since the two are then different
            // objects and cannot be compared.
            EXPECT_TRUE(results[1].asBoolean()) << "the value read back is not the one written";
            EXPECT_TRUE(results[2].asBoolean()) << "the old value did not go back";
        }
        for (const std::string& name : surface.readOnly) {
            SCOPED_TRACE(std::string(surface.path) + "." + name);
            EXPECT_FALSE(eval(std::string("return ") + surface.path + "." + name).isNil());
            try {
                // Writes the value the property already has, so an error can be put down to the
                // write itself and not to a value of the wrong type.
                env.run(std::string("local c = ") + surface.path + " c." + name + " = c." + name, "names");
                // Reached when run throws nothing. The failure is recorded without leaving the
                // test, so the remaining names are still checked.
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
            // Asks for the type of the member and does not call it, so no method needs arguments
            // or has effects. A missing method gives "nil" and fails the comparison, whereas a nil
            // Instance would raise a Lua error.
            EXPECT_EQ(eval(std::string("return type(") + surface.path + ".Instance." + name + ")").asString(),
                      "function");
        }
    }
}

}  // namespace
