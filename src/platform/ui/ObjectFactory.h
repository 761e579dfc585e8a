// ObjectFactory — how the toolkit makes its objects: the kind each element
// of a package description names, the class of a package item that an
// application replaced with an extension, and the loader class it
// instantiates wherever a package or a script needs a loader.  The
// extensions are the client's own.  Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/ui/Loader.h"

namespace pugi {
class xml_node;
}

namespace ui {

class Component;
class Object;
class Package;
struct PackageItem;

class ObjectFactory {
public:
    using LoaderCreator = std::function<std::shared_ptr<Loader>()>;
    using ComponentCreator = std::function<std::shared_ptr<Component>()>;

    ObjectFactory() = delete;

    // Every loader made from now on is a T.
    template <class T>
    static void setLoaderExtension() {
        static_assert(std::is_base_of_v<Loader, T> && std::is_default_constructible_v<T>,
                      "a loader extension derives from ui::Loader and is default-constructible");
        setLoaderExtension(typeid(T), [] { return std::make_shared<T>(); });
    }
    static void setLoaderExtension(std::type_index type, LoaderCreator create);
    // The registered extension class; nullopt while loaders are plain Loaders.
    static std::optional<std::type_index> loaderExtension();
    // A loader of the registered class, or a plain Loader.
    static std::shared_ptr<Loader> newLoader();

    // Objects of the package item at `url` come from `create` from now on.
    // Throws std::invalid_argument for an empty creator.
    static void setPackageItemExtension(const std::string& url, ComponentCreator create);
    static bool hasPackageItemExtension(std::string_view url);

    // Forgets every extension, the loader's too.
    static void clear();

    // The component class for a package component item: its extension
    // when one is registered, else the kind its description names.
    static std::shared_ptr<Component> newComponent(const PackageItem& item);
    // The object for one child element of a component description.
    static std::shared_ptr<Object> newChild(const pugi::xml_node& element, const Package& package);
    // A plain component kind by name: "" (component), "button", "label",
    // "progress", "slider", "combo".
    static bool isComponentKind(std::string_view kind);
    static std::shared_ptr<Component> newComponentOfKind(std::string_view kind);
};

}  // namespace ui
