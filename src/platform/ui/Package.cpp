// Package — parsing descriptions and the registry of added packages.
#include "platform/ui/Package.h"

#include <algorithm>
#include <stdexcept>

#include "base/World.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/UIPackageAsset.h"
#include "platform/ui/Attributes.h"
#include "platform/ui/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/PackageCheck.h"

namespace ui {
namespace {

// Turns an XML description into a Package of named items, keeps added packages in one registry,
// and creates objects from their items. Both check and addPackage run parse, which validates the
// whole description before anything is registered. Lookups by name or URL end at a PackageItem,
// and createObject(item) makes an image directly or asks ObjectFactory for a component, then
// builds it from the item's XML. Items hold handles into their package's document and a raw
// pointer to the package, so they are valid only while it stays added.
constexpr std::string_view kUrlScheme = "ui://";

// The client's added packages, in order of addition.
struct Registry {
    std::vector<std::unique_ptr<Package>> packages;
};

std::vector<std::unique_ptr<Package>>& registry() { return base::World::current().get<Registry>().packages; }

[[noreturn]] void invalid(const std::string& package, const std::string& what) {
    throw std::invalid_argument("UI package \"" + package + "\": " + what);
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The component items being built now, outermost first: an item met again
// contains itself through packages that cannot see each other's contents.
struct Building {
    std::vector<std::string> urls;
};

}  // namespace

std::string PackageItem::url() const {
    return std::string(kUrlScheme) + (owner ? owner->name() : std::string()) + "/" + name;
}

std::unique_ptr<Package> Package::parse(std::string_view description, const Assets* assets,
                                        const std::vector<std::string>* assetNames) {
    auto package = std::unique_ptr<Package>(new Package);
    const pugi::xml_parse_result parsed = package->document_.load_buffer(description.data(), description.size());
    if (!parsed)
        throw std::invalid_argument("UI package description: " + std::string(parsed.description()) + " at byte " +
                                    std::to_string(parsed.offset));
    const pugi::xml_node root = package->document_.document_element();
    if (std::string_view(root.name()) != "package")
        throw std::invalid_argument("UI package description: the root element is <" + std::string(root.name()) +
                                    ">, not <package>");
    package->name_ = root.attribute("name").value();
    if (package->name_.empty()) throw std::invalid_argument("UI package description: <package> has no name");
    checkDescription(package->name_, root);

    for (const pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        PackageItem item;
        item.owner = package.get();
        item.node = node;
        item.name = node.attribute("name").value();
        const std::string kind = node.name();
        if (item.name.empty()) invalid(package->name_, "an <" + kind + "> item has no name");
        if (package->items_.contains(item.name)) invalid(package->name_, "two items are named \"" + item.name + "\"");
        if (kind == "component") {
            item.type = PackageItem::Type::Component;
            item.id = node.attribute("id") ? node.attribute("id").value() : item.name;
            item.extension = node.attribute("extension").value();
            if (!ObjectFactory::isComponentKind(item.extension))
                invalid(package->name_, "component \"" + item.name + "\": extension=\"" + item.extension +
                                            "\" is none of button, label, progress, slider, combo");
        } else if (kind == "image" || kind == "sound") {
            const char* attribute = kind == "image" ? "texture" : "clip";
            const std::string asset = node.attribute(attribute).value();
            if (asset.empty()) invalid(package->name_, kind + " \"" + item.name + "\" names no " + attribute);
            if (assetNames && !listed(*assetNames, asset))
                invalid(package->name_, kind + " \"" + item.name + "\": " + attribute + "=\"" + asset +
                                            "\" is no asset beside the package");
            if (kind == "image") {
                item.type = PackageItem::Type::Image;
                if (assets)
                    if (auto found = assets->textures.find(asset); found != assets->textures.end())
                        item.texture = found->second;
            } else {
                item.type = PackageItem::Type::Sound;
                item.volume = attributes::number(node, "volume", 1);
                if (assets)
                    if (auto found = assets->clips.find(asset); found != assets->clips.end()) item.clip = found->second;
            }
        } else {
            invalid(package->name_, "<" + kind + "> is no kind of item (component, image, sound)");
        }
        package->items_.emplace(item.name, std::move(item));
    }
    return package;
}

std::string Package::check(std::string_view description, const std::vector<std::string>& assetNames) {
    // The parsed package is a temporary that is destroyed after its name has been copied out.
    return parse(description, nullptr, &assetNames)->name_;
}

Package* Package::addPackage(std::string_view description, Assets assets) {
    // Parsing comes before removal, so a bad description throws while the package already
    // registered under that name is still in place.
    std::unique_ptr<Package> package = parse(description, &assets, nullptr);
    Package* added = package.get();
    // The package replaced here is destroyed, and pointers to it or to its items must not be used
    // afterwards. The new one goes to the end of the registry.
    removePackage(package->name_);
    registry().push_back(std::move(package));
    return added;
}

std::vector<Package*> Package::addPackage(engine::AssetBundle& bundle) {
    Assets assets;
    // emplace keeps the first texture of a given name and ignores later ones; clips behave the
    // same way.
    for (const auto& texture : bundle.loadAllAssets<engine::Texture2D>()) assets.textures.emplace(texture->name(), texture);
    for (const auto& clip : bundle.loadAllAssets<engine::AudioClip>()) assets.clips.emplace(clip->name(), clip);
    std::vector<Package*> added;
    for (const auto& asset : bundle.loadAllAssets<engine::UIPackageAsset>()) {
        const auto bytes = asset->bytes();
        // Each package is added as soon as it parses. If the second of two descriptions is bad,
        // the exception leaves the first one added.
        added.push_back(addPackage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), assets));
    }
    return added;
}

void Package::removePackage(std::string_view name) {
    // An unknown name removes nothing and is no error.
    std::erase_if(registry(), [&](const std::unique_ptr<Package>& package) { return package->name_ == name; });
}

void Package::removeAllPackages() { registry().clear(); }

Package* Package::getByName(std::string_view name) {
    // addPackage removes a namesake before adding, so at most one package can match.
    for (const auto& package : registry())
        if (package->name_ == name) return package.get();
    return nullptr;
}

std::vector<std::string> Package::packageNames() {
    std::vector<std::string> names;
    for (const auto& package : registry()) names.push_back(package->name_);
    return names;
}

const PackageItem* Package::getItem(std::string_view name) const {
    const auto found = items_.find(name);
    // The pointer leads into a std::map node, which does not move when other items are inserted.
    return found == items_.end() ? nullptr : &found->second;
}

std::optional<std::string> Package::getItemURL(std::string_view packageName, std::string_view resourceName) {
    const Package* package = getByName(packageName);
    const PackageItem* item = package ? package->getItem(resourceName) : nullptr;
    if (!item) return std::nullopt;
    return item->url();
}

const PackageItem* Package::getItemByURL(std::string_view url) {
    if (!url.starts_with(kUrlScheme)) return nullptr;
    url.remove_prefix(kUrlScheme.size());
    const std::size_t slash = url.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const Package* package = getByName(url.substr(0, slash));
    return package ? package->getItem(url.substr(slash + 1)) : nullptr;
}

// The package and the item are looked up separately so that the exception can say which of the two
// is unknown.
std::shared_ptr<Object> Package::createObject(std::string_view packageName, std::string_view resourceName) {
    const Package* package = getByName(packageName);
    if (!package)
        throw std::invalid_argument("no UI package \"" + std::string(packageName) + "\" is added, so its resource \"" +
                                    std::string(resourceName) + "\" cannot be created");
    const PackageItem* item = package->getItem(resourceName);
    if (!item)
        throw std::invalid_argument("UI package \"" + std::string(packageName) + "\" has no resource \"" +
                                    std::string(resourceName) + "\"");
    return createObject(*item);
}

std::shared_ptr<Object> Package::createObjectFromURL(std::string_view url) {
    const PackageItem* item = getItemByURL(url);
    if (!item) throw std::invalid_argument("no UI package item at \"" + std::string(url) + "\"");
    return createObject(*item);
}

std::shared_ptr<Object> Package::createObject(const PackageItem& item) {
    switch (item.type) {
    case PackageItem::Type::Image: {
        auto image = std::make_shared<Image>();
        image->setName(item.name);
        image->setTextureOf(item);
        return image;
    }
    case PackageItem::Type::Sound:
        throw std::invalid_argument("\"" + item.url() + "\" is a sound, which is not shown");
    case PackageItem::Type::Component: break;
    }
    std::vector<std::string>& building = base::World::current().get<Building>().urls;
    const std::string url = item.url();
    if (const auto found = std::find(building.begin(), building.end(), url); found != building.end()) {
        std::string chain;
        for (auto at = found; at != building.end(); ++at) chain += "\"" + *at + "\" contains ";
        throw std::invalid_argument("component " + chain + "\"" + url + "\": a component cannot contain itself");
    }
    building.push_back(url);
    struct Built {
        std::vector<std::string>& urls;
        ~Built() { urls.pop_back(); }
    } built{building};
    std::shared_ptr<Component> component = ObjectFactory::newComponent(item);
    component->setName(item.name);
    component->constructFromResource(item);
    return component;
}

}  // namespace ui
