// Package_lua — UI.Package and UI.ObjectFactory.
#include "platform/ui/Package.h"

#include "platform/engine/AssetBundle.h"
#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"
#include "platform/ui/ObjectFactory.h"

namespace ui {
namespace {

// Gives Lua two tables of static functions, one for packages and one for the object factory.
// Scripts deal in package names, resource names and URLs; the wrappers turn these into Package and
// ObjectFactory calls and hand back plain values or owned objects. registerPackageGlue binds them,
// and binds a static directly where its signature needs no wrapper.
std::vector<std::string> addPackage(engine::AssetBundle& bundle) {
    std::vector<std::string> names;
    // Only the names go to the script, in the order the load returned them, so it gets no Package
    // pointer that RemovePackage could leave behind.
    for (const Package* package : Package::addPackage(bundle)) names.push_back(package->name());
    return names;
}
void removePackage(const std::string& name) { Package::removePackage(name); }
std::optional<std::string> itemURL(const std::string& package, const std::string& resource) {
    return Package::getItemURL(package, resource);
}
// A new object belongs to the script's handle until something adopts it.
lua::Owned<Object> createObject(const std::string& package, const std::string& resource) {
    return {Package::createObject(package, resource)};
}
// Owned by the script's handle, just as in createObject.
lua::Owned<Object> createObjectFromURL(const std::string& url) { return {Package::createObjectFromURL(url)}; }
bool hasExtension(const std::string& url) { return ObjectFactory::hasPackageItemExtension(url); }

}  // namespace

void registerPackageGlue(lua::Env& env) {
    lua::Class<Package>(env, "UI.Package")
        .staticMethod("AddPackage", &addPackage)
        .staticMethod("RemovePackage", &removePackage)
        .staticMethod("RemoveAllPackages", &Package::removeAllPackages)
        .staticMethod("GetPackageNames", &Package::packageNames)
        .staticMethod("GetItemURL", &itemURL)
        .staticMethod("CreateObject", &createObject)
        .staticMethod("CreateObjectFromURL", &createObjectFromURL);
    lua::Class<ObjectFactory>(env, "UI.ObjectFactory")
        .staticMethod("Clear", &ObjectFactory::clear)
        .staticMethod("HasPackageItemExtension", &hasExtension);
}

}  // namespace ui
