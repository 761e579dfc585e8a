// ObjectFactory — the registered loader class.
#include "platform/ui/ObjectFactory.h"

#include <stdexcept>
#include <utility>

namespace ui {
namespace {

struct LoaderExtension {
    std::type_index type;
    ObjectFactory::LoaderCreator create;
};

std::optional<LoaderExtension> extension;

}  // namespace

void ObjectFactory::setLoaderExtension(std::type_index type, LoaderCreator create) {
    if (!create) throw std::invalid_argument("ObjectFactory::setLoaderExtension: no way to create the loader");
    extension = LoaderExtension{type, std::move(create)};
}

std::optional<std::type_index> ObjectFactory::loaderExtension() {
    if (!extension) return std::nullopt;
    return extension->type;
}

std::shared_ptr<Loader> ObjectFactory::newLoader() {
    return extension ? extension->create() : std::make_shared<Loader>();
}

void ObjectFactory::clear() { extension.reset(); }

}  // namespace ui
