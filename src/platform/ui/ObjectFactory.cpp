// ObjectFactory — the registered extensions and the kinds of description
// elements.
#include "platform/ui/ObjectFactory.h"

#include <pugixml.hpp>

#include <map>
#include <stdexcept>
#include <utility>

#include "base/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/Package.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"

namespace ui {
namespace {

// Decides which class is instantiated for a package item, a child element or a loader. Two
// process-wide registrations, one loader creator and a map of component creators keyed by item
// URL, take precedence over the built-in classes. A child element with a src goes through
// Package::createObject, which comes back to newComponent for component items; without a src, the
// element's own name picks the class. Registrations affect objects made afterwards, so an
// extension must be set before the objects that should use it are created.
struct LoaderExtension {
    std::type_index type;
    ObjectFactory::LoaderCreator create;
};

// The extensions the client's application registered.
struct Extensions {
    std::optional<LoaderExtension> loader;
    std::map<std::string, ObjectFactory::ComponentCreator, std::less<>> items;
};

Extensions& extensions() { return base::World::current().get<Extensions>(); }

// The item a child's src attribute names: an item of the same package or a URL.
const PackageItem& sourceItem(const pugi::xml_node& element, const Package& package) {
    const std::string src = element.attribute("src").value();
    const PackageItem* item = src.starts_with("ui://") ? Package::getItemByURL(src) : package.getItem(src);
    if (!item)
        throw std::invalid_argument("UI package \"" + package.name() + "\": <" + element.name() + " name=\"" +
                                    element.attribute("name").value() + "\">: src=\"" + src + "\" is no item");
    return *item;
}

}  // namespace

void ObjectFactory::setLoaderExtension(std::type_index type, LoaderCreator create) {
    if (!create) throw std::invalid_argument("ObjectFactory::setLoaderExtension: no way to create the loader");
    extensions().loader = LoaderExtension{type, std::move(create)};
}

std::optional<std::type_index> ObjectFactory::loaderExtension() {
    const std::optional<LoaderExtension>& loader = extensions().loader;
    if (!loader) return std::nullopt;
    return loader->type;
}

std::shared_ptr<Loader> ObjectFactory::newLoader() {
    const std::optional<LoaderExtension>& loader = extensions().loader;
    return loader ? loader->create() : std::make_shared<Loader>();
}

void ObjectFactory::setPackageItemExtension(const std::string& url, ComponentCreator create) {
    if (!create) throw std::invalid_argument("ObjectFactory::setPackageItemExtension(\"" + url + "\"): no creator");
    extensions().items.insert_or_assign(url, std::move(create));
}

bool ObjectFactory::hasPackageItemExtension(std::string_view url) { return extensions().items.contains(url); }

void ObjectFactory::clear() { extensions() = Extensions{}; }

bool ObjectFactory::isComponentKind(std::string_view kind) {
    // This must accept the same kinds as newComponentOfKind: Package::parse validates extensions
    // with it, so a kind known here alone would pass parsing and throw on creation.
    return kind.empty() || kind == "button" || kind == "label" || kind == "progress" || kind == "slider" ||
           kind == "combo";
}

std::shared_ptr<Component> ObjectFactory::newComponentOfKind(std::string_view kind) {
    if (kind.empty()) return std::make_shared<Component>();
    if (kind == "button") return std::make_shared<Button>();
    if (kind == "label") return std::make_shared<Label>();
    if (kind == "progress") return std::make_shared<ProgressBar>();
    if (kind == "slider") return std::make_shared<Slider>();
    if (kind == "combo") return std::make_shared<ComboBox>();
    throw std::invalid_argument("\"" + std::string(kind) + "\" is no kind of component");
}

std::shared_ptr<Component> ObjectFactory::newComponent(const PackageItem& item) {
    const auto& items = extensions().items;
    if (const auto found = items.find(item.url()); found != items.end()) {
        const ComponentCreator create = found->second;
        if (std::shared_ptr<Component> component = create()) return component;
        throw std::runtime_error("the extension of \"" + item.url() + "\" made no component");
    }
    return newComponentOfKind(item.extension);
}

std::shared_ptr<Object> ObjectFactory::newChild(const pugi::xml_node& element, const Package& package) {
    const std::string_view kind = element.name();
    // A src decides before the element name does: <button src="Icon"> makes whatever Icon is, even
    // an image.
    if (element.attribute("src")) {
        return Package::createObject(sourceItem(element, package));
    }
    if (kind == "image") return std::make_shared<Image>();
    if (kind == "graph") return std::make_shared<Graph>();
    if (kind == "group") return std::make_shared<Group>();
    if (kind == "text") return std::make_shared<TextField>();
    if (kind == "richtext") return std::make_shared<RichText>();
    if (kind == "input") return std::make_shared<TextInput>();
    if (kind == "loader") return newLoader();
    if (kind == "list") return std::make_shared<List>();
    if (kind == "movie") return std::make_shared<MovieClip>();
    // newComponentOfKind spells a plain component as the empty string, so the element name
    // "component" needs its own case.
    if (kind == "component") return std::make_shared<Component>();
    // The remaining component kinds are made here, and an unknown element name ends in that
    // function's std::invalid_argument.
    return newComponentOfKind(kind);
}

}  // namespace ui
