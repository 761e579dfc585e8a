// KResourceModule_lua — the path module's script names: everything is static.
#include "resources/KResourceModule.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/lua/Value.h"

namespace KSFramework {
namespace {

// Turns the C++ out-parameter call into several results for the script: the location type as a
// plain integer, then the path. When the call leaves fullPath unset, the second result is a
// default lua::Value rather than an empty string, so a script can tell "no path" from a path.
lua::Results fullPathOf(const std::string& url, bool withFileProtocol, bool containDocFiles) {
    std::optional<std::string> fullPath;
    const GetResourceFullPathType type =
        KResourceModule::GetResourceFullPath(url, withFileProtocol, fullPath, containDocFiles);
    return {lua::Value(static_cast<lua_Integer>(type)), fullPath ? lua::Value(*fullPath) : lua::Value()};
}

// The module lives as long as its client world, so its handle owns nothing.
std::shared_ptr<KResourceModule> instance(bool isSimulateGameUpdate) {
    // The aliasing constructor pairs an empty owner with the singleton's address: get() is
    // non-null, but there is no reference count and no deleter. A plain shared_ptr built from the
    // address would delete the singleton when the last handle went away.
    return std::shared_ptr<KResourceModule>(std::shared_ptr<KResourceModule>(),
                                            &KResourceModule::Instance(isSimulateGameUpdate));
}

// The module's constants, as scripts read them.
template <const std::string_view& constant>
std::string text() {
    // The constant is a template argument, so each one gets its own function without parameters,
    // whose address can be registered as a property getter. The view is copied into a string that
    // the caller owns.
    return std::string(constant);
}

}  // namespace

void KResourceModule::RegisterGlue(lua::Env& env) {
    lua::Class<KResourceModule>(env, "KSFramework.KResourceModule")
        .staticMethod("Instance", &instance)
        .staticMethod("GetIsSimulateHotUpdate", &KResourceModule::GetIsSimulateHotUpdate)
        .staticMethod("GetBuildPlatformName", &KResourceModule::GetBuildPlatformName)
        .staticMethod("GetFileProtocol", &KResourceModule::GetFileProtocol)
        .staticMethod("GetAppDataPath", &KResourceModule::GetAppDataPath)
        .staticMethod("GetResourceFullPath", &fullPathOf)
        .staticMethod("GetResourceFullPath",
                      static_cast<std::string (*)(const std::string&)>(&KResourceModule::GetResourceFullPath))
        .staticMethod("IsStreamingAssetsExists", &KResourceModule::IsStreamingAssetsExists)
        .staticMethod("LoadSyncFromStreamingAssets", &KResourceModule::LoadSyncFromStreamingAssets)
        .staticMethod("ReadAllBytes", &KResourceModule::ReadAllBytes)
        .staticField("UseDocFiles", &KResourceModule::State::UseDocFiles)
        .staticField("simulateGameUpdate", &KResourceModule::State::simulateGameUpdate)
        .staticProperty("BuildPlatformName", &KResourceModule::BuildPlatformName)
        .staticProperty("BundlesPathRelative", &KResourceModule::BundlesPathRelative)
        .staticProperty("DocumentPath", &KResourceModule::DocumentPath)
        .staticProperty("DocumentPathWithProtocol", &KResourceModule::DocumentPathWithProtocol)
        .staticProperty("ProductPath", &KResourceModule::ProductPath)
        .staticProperty("ProductPathWithProtocol", &KResourceModule::ProductPathWithProtocol)
        .staticProperty("ApplicationPath", &KResourceModule::ApplicationPath)
        .staticProperty("PlatformName_Mac", &text<PlatformName_Mac>)
        .staticProperty("PlatformName_iOS", &text<PlatformName_iOS>)
        .staticProperty("PlatformName_Android", &text<PlatformName_Android>)
        .staticProperty("PlatformName_Windows", &text<PlatformName_Windows>)
        .staticProperty("BundlesDirName", &text<BundlesDirName>)
        .staticProperty("ProductRelPath", &text<ProductRelPath>)
        .staticProperty("BundlesBuildRelPath", &text<BundlesBuildRelPath>);
    lua::Enum<GetResourceFullPathType>(env, "KSFramework.GetResourceFullPathType")
        .value("Invalid", GetResourceFullPathType::Invalid)
        .value("InApp", GetResourceFullPathType::InApp)
        .value("InDocument", GetResourceFullPathType::InDocument);
}

}  // namespace KSFramework
