// ObjectFactory — how the toolkit makes its objects: in particular the
// loader class it instantiates whenever a package or a script needs a
// loader, which an application may replace by an extension class.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>

#include "platform/ui/Loader.h"

namespace ui {

class ObjectFactory {
public:
    using LoaderCreator = std::function<std::shared_ptr<Loader>()>;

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
    // Forgets every extension.
    static void clear();
};

}  // namespace ui
