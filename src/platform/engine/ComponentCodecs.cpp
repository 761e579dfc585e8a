// ComponentCodecs — the table of hooks, by class and by type name.
#include "platform/engine/ComponentCodecs.h"

#include "platform/engine/ComponentTypes.h"

#include <map>
#include <stdexcept>
#include <typeinfo>

namespace engine {
namespace {

// Holds one table of codecs, keyed by class, behind both lookups and add(). Being a local static,
// it is built on first use, so add() also works from another file's static initialiser. add()
// accepts a codec only when its type name is registered and creates exactly the given class.
std::map<std::type_index, ComponentCodecs::Codec>& byType() {
    static std::map<std::type_index, ComponentCodecs::Codec> codecs;
    return codecs;
}

}  // namespace

void ComponentCodecs::add(std::type_index type, Codec codec) {
    if (!ComponentTypes::contains(codec.typeName))
        throw std::invalid_argument("register the component type \"" + codec.typeName +
                                    "\" with ComponentTypes before its serialisation hooks");
    // Creates a throwaway component to learn its class, so its constructor runs here.
    const auto made = ComponentTypes::create(codec.typeName);
    if (std::type_index(typeid(*made)) != type)
        throw std::invalid_argument("the component type name \"" + codec.typeName +
                                    "\" belongs to another class than these serialisation hooks");
    // Adding the same class again replaces its codec.
    byType().insert_or_assign(type, std::move(codec));
}

const ComponentCodecs::Codec* ComponentCodecs::find(const Component& component) {
    // Matches the exact dynamic class: a subclass without its own codec is not found through its
    // base.
    const auto found = byType().find(typeid(component));
    return found == byType().end() ? nullptr : &found->second;
}

const ComponentCodecs::Codec* ComponentCodecs::find(std::string_view typeName) {
    for (const auto& [type, codec] : byType())
        if (codec.typeName == typeName) return &codec;
    return nullptr;
}

}  // namespace engine
